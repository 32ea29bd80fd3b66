// A restore cut off at each call of the file module, a restore refused while a sale is unsettled,
// and backup folders left half-made: what the next start makes of them.

#include "backup/backup_command.h"
#include "backup/backup_copy.h"
#include "backup/restore_command.h"
#include "backup/restore_intent.h"
#include "sales/sale_intent.h"
#include "store/folder_lock.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QDir>
#include <QFile>
#include <thread>

namespace {

// Written into the backup's marker and expected again in the message of the start that finishes
// the restore.
const QString Stamp = QStringLiteral("20.12.2024 18:00:00");

// Thrown from the file module at one call: the program stops there as if killed.
struct Killed
{
};

// Counts the file module's calls made by the thread that created it and throws Killed at call k,
// counted from 1. A test raises k by one in each round until a run gets through without being
// killed, and so visits every point at which the work can be cut off.
class KillAt
{
public:
    explicit KillAt(int k)
    {
        // The calls of this thread: the reads the restore makes beside it change nothing a kill could
        // cut off, and their order against this thread's calls is not fixed.
        fileio::setFaultHook(
            [this, k, here = std::this_thread::get_id()](fileio::Call) -> std::optional<fileio::Fault> {
                // The thread is compared first, so calls of other threads are neither counted nor
                // touch m_calls, which is a plain int.
                if (std::this_thread::get_id() == here && ++m_calls == k)
                    throw Killed{};
                // No fault: the call goes on as usual.
                return std::nullopt;
            });
    }
    // The hook holds a pointer to this object, so it has to be gone before the object is.
    ~KillAt() { fileio::setFaultHook({}); }
    int calls() const { return m_calls; }

private:
    int m_calls = 0;
};

SaleRecord sale(const QString& name)
{
    return {QStringLiteral("20.12.2024"), QStringLiteral("Молоко"), name,
            QStringLiteral("1"),          QStringLiteral("10"),     QStringLiteral("10"),
            QStringLiteral("1"),          QStringLiteral("5")};
}

// Keeps a backup and the current data different in each file, so that comparing the three files
// tells which state a start has left. The restore runs either through its core steps, where an
// exception can cut it off, or through the menu action, where its messages are seen.
class RestoreCutOffTest : public AppTest
{
protected:
    QTemporaryDir elsewhere;

    QString makeBackup()
    {
        const QString folder = elsewhere.filePath("b");
        EXPECT_TRUE(QDir().mkpath(folder));
        put(folder + "/Base.db",
            goodsfile::encodeRecord(goods(QStringLiteral("Кефир"), QStringLiteral("Айран")), 2));
        EXPECT_TRUE(categoryfile::write(folder + "/List.db", {{0, QStringLiteral("Кефир")}}));
        put(folder + "/Sale.db", salesjournal::encodeRecord(sale(QStringLiteral("from backup"))));
        // The time is the second line of the marker; the first is a path that need not exist here.
        put(folder + "/restore.sys", "/where/it/was\r\n" + Stamp.toUtf8() + "\r\n");
        return folder + "/restore.sys";
    }

    // Writes all three data files anew. It is called again in each round, so the former data are
    // the same bytes every time.
    void writeCurrentData()
    {
        writeTree({{0, QStringLiteral("Хлеб")}, {0, QStringLiteral("Молоко")}});
        writeGoods({goods(QStringLiteral("Хлеб"), QStringLiteral("Батон")),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Ряженка"))});
        writeFile("Sale.db",
                  salesjournal::encodeRecord(sale("now 1")) + salesjournal::encodeRecord(sale("now 2")));
    }

    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QList<QByteArray> dataFiles() const
    {
        return {readFile("Base.db"), readFile("List.db"), readFile("Sale.db")};
    }

    // The window's restore, in its core steps.
    void restoreCore(const QString& marker)
    {
        // Gives nothing when the restore is refused; the data are then left alone.
        auto restore = backup::Restore::begin(state->storage(), marker, clock, [](const QString&) {});
        if (!restore)
            return;
        // The state is emptied before the files are replaced, and filled again from the replaced
        // ones: the tree through the callback, the goods by Open. Open must therefore come after
        // copyBack, and the tree can be written back only once the callback has set it.
        backup::Restore::clearState(*state);
        if (!restore->copyBack([](const QString&) {},
                               [&](const categoryfile::ReadResult& tree) { state->Categories = tree.nodes; }))
            return;
        goodsfile::Open(*state);
        categoryfile::write(state->dataPath(categoryfile::FileName), state->Categories);
        restore->finish();
    }

    // Every entry of the data folder and of Back_UP's folders but the data files.
    QStringList leftOver() const
    {
        // Begins with every file in the data folder and takes away the names that belong there,
        // the lock file among them. What remains, such as an intent or a staged copy, was left
        // behind.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : {QStringLiteral("Base.db"), QStringLiteral("List.db"),
                                    QStringLiteral("Sale.db"), FolderLock::FileName})
            names.removeAll(name);
        for (const QString& folder : QDir(path("Back_UP")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // A kill between making a folder and writing the in-progress file leaves it empty.
            const QStringList inside = QDir(path("Back_UP/" + folder)).entryList(QDir::Files | QDir::Hidden);
            // A folder with files counts as half-made when it has no marker or still has the
            // in-progress file. One with Base.db and restore.sys passes; one with Base.db alone is
            // listed.
            if (!inside.isEmpty() &&
                (!inside.contains("restore.sys") || inside.contains(backup::InProgressFile)))
                names << "Back_UP/" + folder + ": " + inside.join(u',');
        }
        return names;
    }
};

} // namespace

TEST_F(RestoreCutOffTest, AtEveryCallTheNextStartLeavesTheBackupOrTheFormerData)
{
    const QString marker = makeBackup();
    writeCurrentData();
    const QList<QByteArray> before = dataFiles();

    // The whole restore, once, for what a complete one leaves.
    start();
    // Runs without a hook and gives the bytes that a finished restore must leave.
    restoreCore(marker);
    const QList<QByteArray> restored = dataFiles();
    // If both outcomes had the same bytes, the checks in the loop could not tell them apart.
    ASSERT_NE(restored, before);
    // The folder is named after the moment the tests' clock shows, so it is known beforehand.
    const QString kept = path("Back_UP/21.12.2024_09.05.07");
    const QString finished = QStringLiteral("Восстановление из резервной копии было прервано и завершено при "
                                            "запуске программы: база данных восстановлена состоянием на ") +
                             Stamp +
                             QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: ") +
                             QDir::toNativeSeparators(kept);

    int finishedRuns = 0;
    // Has no upper limit, because the number of calls is not known: if the restore made 40, rounds
    // 1 to 40 would be killed and round 41 would leave the loop.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        stop();
        QDir(path("Back_UP")).removeRecursively();
        // Clears away intents and staged copies as well as the data, so that no round inherits
        // anything from the one before.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(name));
        writeCurrentData();
        // Comes before the hook is set, so that k counts the calls of the restore and not those of
        // the start.
        start();
        bool killed = false;
        {
            // The hook lives only in this block; the restart below must run without it.
            KillAt kill(k);
            try {
                restoreCore(marker);
            } catch (const Killed&) {
                killed = true;
            }
        }
        if (!killed)
            break;
        ui.clearShown();
        restart();
        const QList<QByteArray> now = dataFiles();
        // All three files have to come from the same side. A new base beside the old journal
        // equals neither list and fails here.
        ASSERT_TRUE(now == restored || now == before);
        if (now == restored) {
            // Killed once the intent was gone, the restore was whole and nothing is said.
            if (ui.messages() != QStringList{}) {
                EXPECT_EQ(ui.messages(), QStringList{finished});
                ++finishedRuns;
            }
        } else {
            // If the former data are in place, the replacing had not got under way, and the user
            // is not bothered with a message.
            EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
        }
        EXPECT_EQ(leftOver(), QStringList{});
        // Whatever the start made of it, the next restore runs.
        ui.clearShown();
        // Also shows that nothing from the cut-off run stands in the way of a new one.
        restoreCore(marker);
        EXPECT_EQ(dataFiles(), restored);
    }
    // Makes sure that at least one kill fell where the next start has to finish the work;
    // otherwise that path would have gone untested without notice.
    EXPECT_GT(finishedRuns, 0);
}

TEST_F(RestoreCutOffTest, AStagedCopyThatIsNotWholeTakesTheRestoreBack)
{
    const QString marker = makeBackup();
    writeCurrentData();
    const QList<QByteArray> before = dataFiles();
    start();
    // Killed at the first rename of a staged copy over its target.
    int renames = 0;
    fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
        // Renames made before the intent exists are let through and not counted. After the first
        // one that counts, the counter is past 1, so the hook throws only once.
        if (call == fileio::Call::Rename && QFileInfo::exists(path(restoreintent::FileName)) &&
            ++renames == 1)
            throw Killed{};
        return std::nullopt;
    });
    EXPECT_THROW(restoreCore(marker), Killed);
    // The hook refers to the local counter, and the restart below needs its renames to go through.
    fileio::setFaultHook({});
    const QString staged = restoreintent::stagedPath(dir.path(), "Sale.db");
    // The kill came before any staged copy was moved, so this one must still be at its place.
    ASSERT_TRUE(QFileInfo::exists(staged));
    // Cut to 10 bytes, the copy can no longer be put in place. The start then has to go back to
    // the data kept under Back_UP instead of finishing the restore.
    QFile::resize(staged, 10);

    ui.clearShown();
    restart();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Восстановление из резервной копии было прервано и "
                                                        "отменено: база данных возвращена из каталога ") +
                                         QDir::toNativeSeparators(path("Back_UP/21.12.2024_09.05.07"))});
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(leftOver(), QStringList{});
    EXPECT_EQ(goodsColumn(1).size(), 1);
}

TEST_F(RestoreCutOffTest, AnIntentThatCannotBeReadIsSaidAndRefusesTheNextRestore)
{
    const QString marker = makeBackup();
    writeCurrentData();
    const QList<QByteArray> before = dataFiles();
    // Three intents that cannot be used: a FIFO instead of a regular file, a text that breaks off
    // after its second line, and a megabyte of filler. The first is reported as unreadable, the
    // other two as damaged.
    const struct
    {
        const char* why;
        bool fifo;
        QByteArray bytes;
    } cases[] = {
        {"не читается", true, {}},
        {"повреждён", false, "SKLXRESTORE 1\nfinish\n"},
        {"повреждён", false, QByteArray(1 << 20, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The FIFO of the first round has to go before a file is written under its name: opening
        // it for writing would wait for a reader.
        QFile::remove(path(restoreintent::FileName));
        if (c.fifo)
            makeFifo(restoreintent::FileName);
        else
            writeFile(restoreintent::FileName, c.bytes);
        ui.clearShown();
        stop();
        start();
        EXPECT_EQ(ui.messages(),
                  QStringList{QStringLiteral("Не удалось завершить прерванное восстановление из "
                                             "резервной копии: файл Restore.intent ") +
                              QString::fromUtf8(c.why)});
        ui.clearShown();
        ui.chooseFile(marker);
        ui.answer(true);
        // The same intent is still there, so the command is refused although the file was chosen
        // and the question answered.
        child<QAction>(main(), "N13").trigger();
        EXPECT_EQ(ui.messages(),
                  QStringList{QStringLiteral(
                      "Восстановление отменено: прерванное восстановление ещё не завершено. Оно "
                      "будет завершено при следующем запуске программы, после него повторите "
                      "восстановление")});
        EXPECT_EQ(dataFiles(), before);
    }
}

TEST_F(RestoreCutOffTest, ARestoreWhileASaleIsUnsettledIsRefusedUntilTheNextStart)
{
    const QString marker = makeBackup();
    writeCurrentData();
    start();
    // A sale of code 1 whose journal record never came: the next start puts its stock back.
    ASSERT_TRUE(saleintent::write(dir.path(), {1, QStringLiteral("1"), QStringLiteral("0"), 2 * 97, 3}));
    // Read after the start and after the intent was written, so a difference later can come only
    // from the refused restore.
    const QList<QByteArray> before = dataFiles();

    ui.clearShown();
    ui.chooseFile(marker);
    ui.answer(true);
    child<QAction>(main(), "N13").trigger();
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Восстановление отменено: прерванная продажа ещё не "
                                         "завершена. Она будет завершена при следующем запуске "
                                         "программы, после него повторите восстановление")});
    EXPECT_EQ(dataFiles(), before);
    // The refusal comes before the current data are kept: not even the folder for backups was
    // made.
    EXPECT_FALSE(QFileInfo::exists(path("Back_UP")));

    // Settled by the next start, the restore runs and its goods stay as the backup has them.
    restart();
    // The restart has dealt with the sale and removed its intent, which was the reason for the
    // refusal.
    EXPECT_FALSE(saleintent::pending(dir.path()));
    ui.clearShown();
    ui.chooseFile(marker);
    ui.answer(true);
    child<QAction>(main(), "N13").trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().startsWith(QStringLiteral("База данных успешно восстановлена")));
    // One more start after the restore: if anything of the old sale were still pending, it would
    // now change the stock of the restored goods, and the bytes would differ from the backup's.
    restart();
    QFile backupGoods(elsewhere.filePath("b/Base.db"));
    ASSERT_TRUE(backupGoods.open(QIODevice::ReadOnly));
    EXPECT_EQ(readFile("Base.db"), backupGoods.readAll());
}

TEST_F(RestoreCutOffTest, HalfMadeBackupsGoAtTheNextStartAndNothingElse)
{
    writeCurrentData();
    start();
    // A backup killed at every call of its own leaves nothing half-made after the next start.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        // Each round begins without backups, so what is found after the restart comes from this
        // round's kill.
        QDir(path("Back_UP")).removeRecursively();
        bool killed = false;
        {
            KillAt kill(k);
            try {
                // Called directly and not through the menu, so that Killed reaches the catch
                // below.
                backup::backUp(state->storage(), dir.path(), state->Categories, clock, [](const QString&) {});
            } catch (const Killed&) {
                killed = true;
            }
        }
        if (!killed)
            break;
        // The clean-up is part of the start, so the half-made folder goes only here.
        restart();
        EXPECT_EQ(leftOver(), QStringList{});
    }

    // Only folders that carry the in-progress file are ours to remove, and only our files in them.
    QTemporaryDir outside;
    // The four entries differ in one point each. "half" has the in-progress file and goes as a
    // whole; "users" has none and stays; "half with more" loses only the in-progress file, because
    // of the user's notes; the link leads to a folder that has the in-progress file but lies
    // outside.
    QDir().mkpath(path("Back_UP/half"));
    writeFile("Back_UP/half/Base.db", "x");
    writeFile("Back_UP/half/" + backup::InProgressFile, {});
    QDir().mkpath(path("Back_UP/users"));
    writeFile("Back_UP/users/Base.db", "mine");
    QDir().mkpath(path("Back_UP/half with more"));
    writeFile("Back_UP/half with more/notes.txt", "mine");
    writeFile("Back_UP/half with more/" + backup::InProgressFile, {});
    put(outside.filePath(backup::InProgressFile), {});
    put(outside.filePath("Base.db"), "outside");
    ASSERT_TRUE(QFile::link(outside.path(), path("Back_UP/link")));

    restart();
    EXPECT_FALSE(QFileInfo::exists(path("Back_UP/half")));
    EXPECT_EQ(readFile("Back_UP/users/Base.db"), "mine");
    // The folder itself stays, since removing it would take the user's file along.
    EXPECT_EQ(QDir(path("Back_UP/half with more")).entryList(QDir::Files), QStringList{"notes.txt"});
    // The link was not followed: even the in-progress file behind it is still there.
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(backup::InProgressFile)));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("Base.db")));
}
