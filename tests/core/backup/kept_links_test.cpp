// The copy of the former data a restore keeps: linked to the data files while nothing is replaced,
// never sharing a file with the data once the restore is done, undone or cut off.

#include "backup/backup_copy.h"
#include "backup/kept_links.h"
#include "backup/restore_command.h"
#include "backup/restore_intent.h"
#include "files/file_storage.h"
#include "startup/start_recovery.h"
#include "store/category_file.h"
#include "store/work_progress.h"
#include "support/data_folder_test.h"
#include "support/fake_clock.h"
#include "support/stopping_watcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Restore names the folder of the former data after the moment it began, here the moment the fake
// clock gives, so the tests can look for it under a fixed path.
const QString Kept = QStringLiteral("Back_UP/21.12.2024_09.05.07");
// 194 bytes of 'x', while the backup's Sale.db is 97 bytes of 'y': both length and content tell
// which of the two is in place.
const QByteArray Journal(97 * 2, 'x');
const QByteArray Log(128 * 2, 'c');
const QByteArray Receivings(131, 'r');

// A data folder with four record files of known bytes, plus a backup outside that folder which
// holds just two of them. The helpers compare the data with the kept folder, by identity of the
// files and by their contents.
class KeptLinksTest : public DataFolderTest
{
protected:
    FakeClock clock;
    QStringList said;
    backup::Say say = [this](const QString& text) { said << text; };
    // Built from the base fixture's dir, which exists before the members of this class do.
    FileStorage storage{dir.path()};
    QTemporaryDir elsewhere;
    QByteArray goodsBytes;

    void SetUp() override
    {
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"))});
        writeTree({{0, QStringLiteral("Молоко")}});
        writeFile("Sale.db", Journal);
        writeFile("Move.db", Log);
        writeFile("Income.db", Receivings);
        // Read back from disk, since the bytes of Base.db come from the goods writer and not from
        // a constant here.
        goodsBytes = readFile("Base.db");
    }
    // A backup of goods and a journal only: the log and the receivings stay as they are.
    QString makeBackup() const
    {
        const QString folder = elsewhere.filePath("b");
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, bytes] :
             {std::pair{QStringLiteral("Base.db"), goodsBytes},
              std::pair{QStringLiteral("Sale.db"), QByteArray(97, 'y')},
              std::pair{QStringLiteral("restore.sys"), QByteArray("/where\r\n20.12.2024 18:00:00\r\n")}}) {
            QFile f(folder + '/' + name);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        EXPECT_TRUE(categoryfile::write(folder + "/List.db", {{0, QStringLiteral("Хлеб")}}));
        // A restore is pointed at the marker file; the record files are looked for beside it.
        return folder + "/restore.sys";
    }
    // Names of the record files that are one and the same file in the data folder and in the kept
    // folder, in the order of recordFiles(). It is empty once each pair has been separated, and
    // also when the kept folder is gone, so a test that wants the copy to survive has to check for
    // that as well.
    QStringList shared() const
    {
        QStringList out;
        for (const QString& name : keptlinks::recordFiles())
            if (keptlinks::sameFile(path(name), path(Kept + '/' + name)))
                out << name;
        return out;
    }
    bool marked() const { return QFileInfo::exists(path(Kept + '/' + backup::InProgressFile)); }
    // Compares contents, which a link would pass too; shared() has to be checked apart to know
    // that the kept files stand on their own.
    void expectFormerDataKept() const
    {
        EXPECT_EQ(readFile(Kept + "/Base.db"), goodsBytes);
        EXPECT_EQ(readFile(Kept + "/Sale.db"), Journal);
        EXPECT_EQ(readFile(Kept + "/Move.db"), Log);
        EXPECT_EQ(readFile(Kept + "/Income.db"), Receivings);
    }
};

} // namespace

TEST_F(KeptLinksTest, LinkedUntilTheCommitThenAFolderOfItsOwn)
{
    auto restore = backup::Restore::begin(storage, makeBackup(), clock, say);
    ASSERT_TRUE(restore);
    // Even Move.db and Income.db, which the backup lacks, are linked at first: what is kept is the
    // whole former data, not just the files about to be replaced.
    EXPECT_EQ(shared(), (QStringList{"Base.db", "Sale.db", "Move.db", "Income.db"}));
    EXPECT_TRUE(marked());

    ASSERT_TRUE(restore->copyBack(say, [](const categoryfile::ReadResult&) {}));
    restore->finish();
    EXPECT_EQ(said, QStringList{});
    EXPECT_EQ(shared(), QStringList{});
    EXPECT_FALSE(marked());
    EXPECT_FALSE(QFileInfo::exists(path(restoreintent::FileName)));
    EXPECT_EQ(readFile("Sale.db"), QByteArray(97, 'y'));
    // The log and the receivings the backup lacks stay in use; writing them leaves the kept ones be.
    writeFile("Move.db", Log + QByteArray(128, 'n'));
    // Written after the restore. Had Income.db still been linked, a write in place would have
    // changed the kept file and the check below would fail.
    writeFile("Income.db", Receivings + Receivings);
    expectFormerDataKept();
}

// Two ways in which copyBack ends with the former data still in use. A stop removes the kept
// folder and returns false; restoring the data over themselves succeeds and leaves a kept folder
// with files of its own.
TEST_F(KeptLinksTest, NothingReplacedLeavesNoKeptCopySharingTheData)
{
    const struct
    {
        const char* name;
        bool inDataFolder; // the data restored over themselves
        // With 5, begin still succeeds, as asserted below, and the stop falls within copyBack.
        int stopAt;        // 0: not stopped
        bool copyKept;
    } cases[] = {
        {"stopped while staging", false, 5, false},
        {"restored over themselves", true, 0, true},
    };
    for (const auto& c : cases) {
        // The fake clock gives each case the same folder name, so the checks on Kept must not meet
        // a folder from an earlier round.
        QDir(path("Back_UP")).removeRecursively();
        QString marker = makeBackup();
        if (c.inDataFolder) {
            // With the marker in the data folder, the source of the restore is the data folder
            // itself.
            writeFile("restore.sys", "x\r\n20.12.2024 18:00:00\r\n");
            marker = path("restore.sys");
        }
        StoppingWatcher watcher(c.stopAt);
        // Handed to no call below: the tally works by being alive, so it has to be made before
        // begin and outlast copyBack.
        work::Tally tally(watcher, 0);
        auto restore = backup::Restore::begin(storage, marker, clock, say);
        ASSERT_TRUE(restore) << c.name;
        // Without links at this point, the empty list expected after copyBack would prove nothing.
        ASSERT_FALSE(shared().isEmpty()) << c.name;
        EXPECT_EQ(restore->copyBack(say, [](const categoryfile::ReadResult&) {}), c.copyKept) << c.name;
        EXPECT_EQ(shared(), QStringList{}) << c.name;
        EXPECT_EQ(QFileInfo::exists(path(Kept)), c.copyKept) << c.name;
        EXPECT_FALSE(marked()) << c.name;
        EXPECT_EQ(readFile("Sale.db"), Journal) << c.name;
        if (c.copyKept)
            expectFormerDataKept();
    }
}

TEST_F(KeptLinksTest, AStartAfterAKillBeforeTheCommitRemovesTheLinkedCopy)
{
    // The object stays alive while the recovery runs, so the folder's removal cannot be the work
    // of its destructor.
    auto restore = backup::Restore::begin(storage, makeBackup(), clock, say);
    ASSERT_TRUE(restore);
    ASSERT_FALSE(shared().isEmpty());
    // Killed here: the next start.
    EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path(Kept)));
    EXPECT_EQ(readFile("Base.db"), goodsBytes);
    EXPECT_EQ(readFile("Sale.db"), Journal);
    EXPECT_EQ(readFile("Move.db"), Log);
}

// The new data are in place but the mark on the kept folder could not be removed. The intent file
// then stays and blocks restores, until the next start finishes the work.
TEST_F(KeptLinksTest, AKeptCopyStillMarkedAfterTheCommitIsReleasedByTheNextStart)
{
    auto restore = backup::Restore::begin(storage, makeBackup(), clock, say);
    ASSERT_TRUE(restore);
    // The mark cannot go: a folder in its place.
    QFile::remove(path(Kept + '/' + backup::InProgressFile));
    // The folder holds another one, x, because an empty folder could still be removed by a plain
    // rmdir.
    ASSERT_TRUE(QDir().mkpath(path(Kept + '/' + backup::InProgressFile + "/x")));
    ASSERT_TRUE(restore->copyBack(say, [](const categoryfile::ReadResult&) {}));
    restore->finish();
    EXPECT_TRUE(QFileInfo::exists(path(restoreintent::FileName)));
    EXPECT_TRUE(storage.restoreBlocked());

    QDir(path(Kept + '/' + backup::InProgressFile)).removeRecursively();
    // A proper mark again, so the start meets what an interrupted finish leaves: the intent file
    // present and the kept copy still marked.
    ASSERT_TRUE(backup::markInProgress(path(Kept)));
    const auto text = startrecovery::run(dir.path());
    ASSERT_TRUE(text);
    EXPECT_TRUE(
        text->startsWith(QStringLiteral("Восстановление из резервной копии было прервано и завершено")));
    EXPECT_FALSE(marked());
    EXPECT_EQ(shared(), QStringList{});
    EXPECT_EQ(readFile("Sale.db"), QByteArray(97, 'y'));
    expectFormerDataKept();
}
