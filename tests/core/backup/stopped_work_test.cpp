// Backup and restore stopped by the user part-way: at every count of their copies, nothing is left
// half-done and the stored data stay as they were.

#include "backup/backup_command.h"
#include "backup/backup_copy.h"
#include "backup/restore_command.h"
#include "backup/restore_intent.h"
#include "files/file_storage.h"
#include "store/category_file.h"
#include "support/data_folder_test.h"
#include "support/fake_clock.h"
#include "support/stopping_watcher.h"

#include <QDir>
#include <QFile>

namespace {

// Two batches of each copy: a stop can come within a file and between files.
constexpr int Records = 5000;
// Differs from the tree in the backup, so a List.db replaced too early shows up when the folders
// are compared.
const categoryfile::Forest Tree{{0, QStringLiteral("Молоко")}};

// Runs backup and restore under a watcher that stops them at a chosen count, and compares
// snapshots of the whole data folder taken before and after. The backup to restore from lies in a
// folder of its own, outside those snapshots.
class StoppedWorkTest : public DataFolderTest
{
protected:
    FakeClock clock;
    QStringList said;
    backup::Say say = [this](const QString& text) { said << text; };
    FileStorage storage{dir.path()};
    QTemporaryDir elsewhere;

    void SetUp() override
    {
        // 5000 records of 152 bytes make 760000 bytes of goods, and 5000 of 97 make 485000 of
        // journal.
        writeFile("Base.db", QByteArray(Records * 152, 'g'));
        writeFile("Sale.db", QByteArray(Records * 97, 's'));
        writeTree(Tree);
    }
    // Everything in the data folder and below it, with contents.
    std::map<QString, QByteArray> everything() const
    {
        std::map<QString, QByteArray> files;
        QDir root(dir.path());
        // A lambda cannot name itself while it is being defined, so it is handed to itself as the
        // first argument to recurse.
        const auto walk = [&](const auto& self, const QString& folder) -> void {
            // Hidden entries are listed too, so a leftover whose name begins with a dot would not
            // go unnoticed.
            for (const QFileInfo& info :
                 QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                const QString name = root.relativeFilePath(info.filePath());
                if (info.isDir()) {
                    // Folders get a key with a slash at the end and no contents, so even an empty
                    // folder left behind makes two snapshots differ.
                    files[name + u'/'] = {};
                    self(self, info.filePath());
                } else {
                    files[name] = readFile(name);
                }
            }
        };
        walk(walk, dir.path());
        return files;
    }
    // Same sizes as the current data but capital letters, so the counts match those of the current
    // files while the contents tell the two sets apart.
    QString makeBackup() const
    {
        const QString folder = elsewhere.filePath("b");
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, bytes] :
             {std::pair{QStringLiteral("Base.db"), QByteArray(Records * 152, 'G')},
              std::pair{QStringLiteral("Sale.db"), QByteArray(Records * 97, 'S')}}) {
            QFile f(folder + '/' + name);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        EXPECT_TRUE(categoryfile::write(folder + "/List.db", {{0, QStringLiteral("Кефир")}}));
        EXPECT_TRUE(
            backup::writeMarker(folder + "/restore.sys", {folder, QStringLiteral("20.12.2024 18:00:00")}));
        return folder + "/restore.sys";
    }
};

} // namespace

TEST_F(StoppedWorkTest, ABackupStoppedAtAnyCountLeavesNoFolderAndSaysNothing)
{
    const auto before = everything();
    // Two batches of the goods, then two of the journal.
    for (int stopAt = 1; stopAt <= 4; ++stopAt) {
        said.clear();
        StoppingWatcher watcher(stopAt);
        work::Tally tally(watcher, backup::recordBytes(dir.path()));
        EXPECT_FALSE(backup::backUp(storage, dir.path(), Tree, clock, say)) << stopAt;
        EXPECT_TRUE(said.isEmpty()) << stopAt;
        auto after = everything();
        // Takes out the entry of the parent folder alone. A backup folder left inside has its own
        // key, such as "Back_UP/21.12.2024_09.05.07/", and would fail the comparison.
        after.erase("Back_UP/");
        EXPECT_EQ(after, before) << stopAt;
        // The refused report is the last one: no further batch is copied or counted after the
        // stop.
        EXPECT_EQ(watcher.reports.size(), size_t(stopAt));
    }
}

TEST_F(StoppedWorkTest, ABackupNotStoppedCountsEveryByteItCopies)
{
    StoppingWatcher watcher;
    const qint64 bytes = backup::recordBytes(dir.path());
    work::Tally tally(watcher, bytes);
    ASSERT_TRUE(backup::backUp(storage, dir.path(), Tree, clock, say));
    ASSERT_EQ(watcher.reports.size(), 4u);
    // The count done ends exactly at the total given to the tally, so recordBytes and the copying
    // agree on which bytes count.
    EXPECT_EQ(watcher.reports.back(), std::make_pair(bytes, bytes));
    EXPECT_EQ(readFile("Back_UP/21.12.2024_09.05.07/Sale.db"), readFile("Sale.db"));
}

TEST_F(StoppedWorkTest, ARestoreStoppedBeforeItReplacesLeavesTheDataAsTheyWere)
{
    const QString marker = makeBackup();
    const auto before = everything();
    // Keeping the current data: two counts each of goods and journal; staging the backup's: as many.
    for (int stopAt = 1; stopAt <= 8; ++stopAt) {
        said.clear();
        StoppingWatcher watcher(stopAt);
        work::Tally tally(watcher, 0);
        auto restore = backup::Restore::begin(storage, marker, clock, say);
        // The first four counts belong to begin, the next four to copyBack. With stopAt 4 begin
        // returns nothing; with 5 it succeeds and the first batch staged is refused.
        EXPECT_EQ(bool(restore), stopAt > 4) << stopAt;
        if (restore) {
            bool treeRead = false;
            // The callback that hands over the restored category tree must not run on a stop, or
            // the program would show a tree that is not the one on disk.
            EXPECT_FALSE(restore->copyBack(say, [&](const categoryfile::ReadResult&) { treeRead = true; }));
            EXPECT_FALSE(treeRead);
        }
        EXPECT_TRUE(said.isEmpty()) << stopAt;
        auto after = everything();
        // As in the backup test, the empty parent folder may stay, but a kept copy inside it may
        // not.
        after.erase("Back_UP/");
        EXPECT_EQ(after, before) << stopAt;
        EXPECT_EQ(watcher.reports.size(), size_t(stopAt));
    }
    // Not stopped, the same restore replaces the data.
    StoppingWatcher watcher;
    work::Tally tally(watcher, 0);
    auto restore = backup::Restore::begin(storage, marker, clock, say);
    ASSERT_TRUE(restore);
    EXPECT_TRUE(restore->copyBack(say, [](const categoryfile::ReadResult&) {}));
    restore->finish();
    // Still eight: putting the staged files in place adds no count, so there is no point at which
    // a stop could come between two replacements.
    EXPECT_EQ(watcher.reports.size(), 8u);
    EXPECT_EQ(readFile("Sale.db"), QByteArray(Records * 97, 'S'));
    EXPECT_FALSE(QFileInfo::exists(path(restoreintent::FileName)));
}
