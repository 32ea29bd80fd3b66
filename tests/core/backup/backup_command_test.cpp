// The backup and restore commands over the data folder alone, without any window.

#include "backup/backup_command.h"
#include "backup/restore_command.h"
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/cp1251.h"
#include "store/goods_file.h"
#include "support/data_folder_test.h"
#include "support/fake_clock.h"
#include "support/injected_fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <thread>

namespace {

// The name a backup gets while the fake clock still shows its first time, 21.12.2024 09:05:07: the
// date, an underscore, then the time with its colons turned into dots.
const QString Folder = QStringLiteral("21.12.2024_09.05.07");
// Passed to backUp as an argument, so the backup tests need no List.db in the data folder.
const categoryfile::Forest Tree{{0, QStringLiteral("Молоко")}, {1, QStringLiteral("Кефир")}};

// Data folder with one goods and one sale, a clock that moves just when a test sets it, and a list
// of the texts the commands say. The tests compare that list as a whole, so an extra message, a
// missing one or a changed order fails them.
class BackupCommandTest : public DataFolderTest
{
protected:
    FakeClock clock;
    QStringList said;
    backup::Say say = [this](const QString& text) { said << text; };
    // Built from dir of the base class, which is constructed before the members here.
    FileStorage storage{dir.path()};

    void SetUp() override
    {
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"))});
        // 97 bytes make one whole sale record, so the copy can equal its source; a remainder would
        // be cut off by the copy.
        writeFile("Sale.db", QByteArray(97, 'x'));
    }
    // The path is cleaned because messages and markers are compared with it as text, where a
    // doubled separator would count as a difference.
    QString backupDir() const { return QDir::cleanPath(dir.path()) + "/Back_UP/" + Folder; }
};

} // namespace

TEST_F(BackupCommandTest, CopiesTheFilesAndTheTreeAndSaysWhere)
{
    const auto made = backup::backUp(storage, dir.path(), Tree, clock, say);
    ASSERT_EQ(made, backupDir());
    EXPECT_EQ(said, QStringList{"Резервная копия успешно создана в каталоге: " + backupDir()});
    EXPECT_EQ(readFile("Back_UP/" + Folder + "/Base.db"), readFile("Base.db"));
    EXPECT_EQ(readFile("Back_UP/" + Folder + "/Sale.db"), readFile("Sale.db"));
    EXPECT_EQ(categoryfile::read(backupDir() + "/List.db")->nodes, Tree);
    // The marker holds the folder in Windows-1251 and then the moment of the backup, which keeps
    // its colons, unlike the folder name.
    EXPECT_EQ(readFile("Back_UP/" + Folder + "/restore.sys"),
              cp1251::encode(backupDir()) + "\r\n21.12.2024 09:05:07\r\n");
}

TEST_F(BackupCommandTest, EachFailedCopyIsSaidInOrderAndTheBackupGoesOn)
{
    // A missing source file stands for the failed copy. The third case shows that the goods are
    // reported before the sales.
    const struct
    {
        QStringList missing;
        QStringList messages;
    } cases[] = {
        {{"Base.db"}, {"Ошибка при создании резервной копии базы товаров"}},
        {{"Sale.db"}, {"Ошибка при создании резервной копии базы продаж"}},
        {{"Base.db", "Sale.db"},
         {"Ошибка при создании резервной копии базы товаров",
          "Ошибка при создании резервной копии базы продаж"}},
    };
    for (const auto& c : cases) {
        // Run again by hand because the framework calls it once per test, and the case before has
        // removed files that this one expects.
        SetUp();
        said.clear();
        for (const QString& name : c.missing)
            ASSERT_TRUE(QFile::remove(path(name)));
        // A copy that failed is said, yet the backup still counts as made and the closing message
        // still names its folder.
        EXPECT_TRUE(backup::backUp(storage, dir.path(), Tree, clock, say));
        EXPECT_EQ(said,
                  c.messages + QStringList{"Резервная копия успешно создана в каталоге: " + backupDir()});
    }
}

TEST_F(BackupCommandTest, FolderThatCannotBeMadeFailsEveryStep)
{
    // A plain file under the name of the backup root keeps the dated folder from being created, so
    // every later step has nowhere to write.
    writeFile("Back_UP", "a file");
    EXPECT_FALSE(backup::backUp(storage, dir.path(), Tree, clock, say));
    // The steps report in the order goods, tree, sales, and the closing error takes the place of
    // the success message.
    EXPECT_EQ(said, (QStringList{"Ошибка при создании резервной копии базы товаров",
                                 "Ошибка при создании резервной копии базы списка",
                                 "Ошибка при создании резервной копии базы продаж",
                                 "Произошла ошибка создания резервной копии"}));
}

TEST_F(BackupCommandTest, MarkerTakesTheClockAfterTheStepMessages)
{
    // Without the goods file the first step has something to say, which gives the callback below
    // its chance to move the clock before the marker is written.
    ASSERT_TRUE(QFile::remove(path("Base.db")));
    // The user reads the first message for three seconds.
    say = [this](const QString& text) {
        said << text;
        clock.set(QDateTime(QDate(2024, 12, 21), QTime(9, 5, 10)));
    };
    backup::backUp(storage, dir.path(), Tree, clock, say);
    // The folder keeps 09.05.07, taken before the first message, while the stamp inside reads
    // 09:05:10: the clock is asked twice, and the two may differ.
    EXPECT_EQ(readFile("Back_UP/" + Folder + "/restore.sys"),
              cp1251::encode(backupDir()) + "\r\n21.12.2024 09:05:10\r\n");
}

namespace {

// Adds a second temporary folder that plays the backup, apart from the data folder, since a marker
// lying in the data folder itself makes the restore copy nothing.
class RestoreCommandTest : public BackupCommandTest
{
protected:
    QTemporaryDir elsewhere;

    void SetUp() override
    {
        BackupCommandTest::SetUp();
        writeTree({{0, QStringLiteral("Текущее")}});
    }
    // A backup folder elsewhere with a copy of the goods, the tree and a journal, and its marker.
    QString makeBackup(const QStringList& leaveOut = {}) const
    {
        const QString folder = elsewhere.filePath("b");
        // Succeeds for an existing folder too, and nothing in it is deleted: a file left out now
        // would remain from an earlier call. Tests that call this repeatedly with different files
        // empty the place first.
        EXPECT_TRUE(QDir().mkpath(folder));
        const auto put = [&](const QString& name, const QByteArray& bytes) {
            if (leaveOut.contains(name))
                return;
            // The file is flushed and closed when the lambda returns, so each copy is complete on
            // disk before a restore looks at it.
            QFile f(folder + '/' + name);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // Takes whatever goods the data folder holds at this moment, so a test chooses the
        // backup's goods by writing them there first and replacing them afterwards.
        put("Base.db", readFile("Base.db"));
        // Filled with y where SetUp writes x, so one look at Sale.db tells which side it came
        // from.
        put("Sale.db", QByteArray(97, 'y'));
        if (!leaveOut.contains("List.db")) {
            EXPECT_TRUE(categoryfile::write(folder + "/List.db", Tree));
        }
        // The first line names a folder that is not where the files lie. The restore still finds
        // them, because it goes by the place of the marker file; the second line supplies the date
        // for the final message.
        put("restore.sys", "/where/it/was\r\n20.12.2024 18:00:00\r\n");
        return folder + "/restore.sys";
    }
};

} // namespace

TEST_F(RestoreCommandTest, CopiesBackTheFilesHandsOverTheTreeAndSaysWhereTheOldDataWent)
{
    auto restore = backup::Restore::begin(storage, makeBackup(), clock, say);
    ASSERT_TRUE(restore);
    // Checked before copyBack: begin alone has already saved the current data, so a copy of it
    // exists before any file is replaced.
    EXPECT_EQ(readFile("Back_UP/" + Folder + "/Sale.db"), QByteArray(97, 'x'));
    std::optional<categoryfile::ReadResult> tree;
    // The tree reaches the caller through this callback, and the optional stays empty if the
    // callback is not run.
    restore->copyBack(say, [&](const categoryfile::ReadResult& read) { tree = read; });
    EXPECT_EQ(said, QStringList{});
    EXPECT_EQ(readFile("Sale.db"), QByteArray(97, 'y'));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->nodes, Tree);
    EXPECT_TRUE(tree->complete);
    // The date is the stamp from the backup's marker, not the clock, and the folder is the one
    // where begin saved the data that was replaced.
    EXPECT_EQ(restore->doneMessage(), "База данных успешно восстановлена состоянием на 20.12.2024 18:00:00\n"
                                      "Текущая база перед восстановлением сохранена в каталоге: " +
                                          QDir::toNativeSeparators(backupDir()));
}

// The goods are read as the restore stages them; what the program then holds is what a read of the
// data folder gives, whether the restore went through, failed at its commit or was dropped.
TEST_F(RestoreCommandTest, TheGoodsReadAfterARestoreAreThoseInPlace)
{
    // As many goods in the backup as in the data folder, other ones: enough for several threads.
    std::vector<GoodsItem> backupGoods;
    std::vector<GoodsItem> formerGoods;
    for (int code = 1; code <= 9000; ++code) {
        // The remainder spreads the goods over seven categories, 0 to 6; code 9000 falls into
        // category 5.
        const QString category = QStringLiteral("Отдел %1").arg(code % 7);
        backupGoods.push_back(goods(category, QStringLiteral("Товар %1").arg(code)));
        formerGoods.push_back(goods(category, QStringLiteral("Прежний товар %1").arg(code)));
    }
    // The yardstick for the comparisons: a fresh state filled by goodsfile::Open from the given
    // folder, independent of anything the store under test has staged.
    const auto read = [&](const QString& folder) {
        AppState state(folder, fileStorage(folder));
        EXPECT_TRUE(goodsfile::Open(state));
        return state.GoodsTable.items();
    };
    writeGoods(formerGoods);
    const std::vector<GoodsItem> former = read(dir.path());
    // Plays one whole restore and returns the goods the program would hold after it. The between
    // step runs after begin and before copyBack, so a fault armed there spares the saving of the
    // former data. With readsFail, loading has to manage without reading on this thread.
    const auto restoredTable = [&](const std::function<void()>& between, bool readsFail = false) {
        // The order matters: makeBackup copies the goods now in the data folder, so the backup's
        // goods go in first and the former ones are put back after it.
        writeGoods(backupGoods);
        const QString marker = makeBackup();
        writeGoods(formerGoods);
        // A new store for each round, so that goods staged in one round cannot be served in the
        // next.
        FileStorage store(dir.path());
        auto restore = backup::Restore::begin(store, marker, clock, say);
        EXPECT_TRUE(restore);
        if (!restore)
            return std::vector<GoodsItem>();
        AppState state(dir.path(), fileStorage(dir.path()));
        backup::Restore::clearState(state);
        between();
        const bool replaced = restore->copyBack(say, [](const categoryfile::ReadResult&) {});
        // Reads of this thread fail; the read of the staged goods runs on threads of its own.
        if (readsFail)
            fileio::setFaultHook(
                [here = std::this_thread::get_id()](fileio::Call call) -> std::optional<fileio::Fault> {
                    // Just the calling thread is made to fail, since a staging thread may still be
                    // reading when the hook is set.
                    if (call == fileio::Call::Read && std::this_thread::get_id() == here)
                        return fileio::Fault{EIO};
                    return std::nullopt;
                });
        EXPECT_TRUE(store.loadGoods(state));
        // Removed before the round ends, or the later reads of this thread would fail as well.
        fileio::setFaultHook({});
        EXPECT_EQ(state.GoodsCount, qint32(state.GoodsTable.size()));
        if (replaced)
            restore->finish();
        // The clock stands still, so the next round would meet this saved copy under the same
        // folder name.
        QDir(backupDir()).removeRecursively();
        return state.GoodsTable.items();
    };

    const std::vector<GoodsItem> restored = restoredTable([] {});
    // One more than the goods written: the table keeps an element at index 0 ahead of them, so
    // 9000 goods give 9001.
    ASSERT_EQ(restored.size(), backupGoods.size() + 1);
    EXPECT_TRUE(restored == read(elsewhere.filePath("b")));
    EXPECT_TRUE(restored == read(dir.path()));
    // The goods put in place were read as they were staged: the file is not read again.
    EXPECT_TRUE(restoredTable([] {}, true) == restored);
    // A rename failing anywhere in the restore: a staging left out, or the commit taken back.
    int formerKept = 0;
    int backupPut = 0;
    for (int k = 1;; ++k) {
        // Held in an optional because the fault has to be armed inside restoredTable and still be
        // there to question after it returns.
        std::optional<InjectedFault> fault;
        const std::vector<GoodsItem> table =
            restoredTable([&] { fault.emplace(k, fileio::Fault{EIO}, fileio::Call::Rename); });
        // Asked before reset destroys the fault. Once k exceeds the number of renames nothing
        // fires, and the loop ends.
        const bool fired = fault->fired();
        fault.reset();
        if (!fired)
            break;
        EXPECT_TRUE(table == read(dir.path())) << "rename " << k << " failed";
        // Each comparison adds 0 or 1, so the two counters tell how many failed renames left the
        // former goods and how many still let the backup's goods through.
        formerKept += table == former;
        backupPut += table == restored;
    }
    // Both outcomes have to occur at least once; otherwise the comparison in the loop would have
    // covered one kind of failure only.
    EXPECT_GT(formerKept, 0);
    EXPECT_GT(backupPut, 0);
}

TEST_F(RestoreCommandTest, StagedGoodsDroppedAreNotTheGoodsRead)
{
    // Made while the data folder still holds the goods of SetUp, so the backup has those and the
    // folder gets the other one afterwards.
    const QString marker = makeBackup();
    // As many goods as the backup holds, other ones.
    writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сметана"))});
    const QString backupFolder = QFileInfo(marker).absolutePath();
    for (const bool dropped : {true, false}) {
        FileStorage store(dir.path());
        // An empty result means that the staging succeeded.
        ASSERT_EQ(store.stageGoods(backupFolder), std::nullopt);
        if (dropped)
            store.dropStaged();
        AppState state(dir.path(), fileStorage(dir.path()));
        ASSERT_TRUE(store.loadGoods(state)) << dropped;
        // Never put in place: the goods are those of the file in place.
        ASSERT_EQ(state.GoodsCount, 2) << dropped;
        // The counts agree on both sides, so only the name can tell the goods in place from the
        // staged ones. Index 1 is the first goods.
        EXPECT_EQ(state.GoodsTable[1].Name, QStringLiteral("Сметана")) << dropped;
        // Clears the staging of the round that kept it; after the other round it is a second call
        // with nothing staged.
        store.dropStaged();
    }
}

TEST_F(RestoreCommandTest, MissingCopiesAreSaidOrLeftSilent)
{
    // Missing goods or sales are reported, while a missing tree is passed over in silence and
    // shows only in the callback not being run.
    const struct
    {
        QString missing;
        QStringList messages;
        bool treeRead;
    } cases[] = {
        {"Base.db", {"Ошибка при восстановлении с резервной копии базы товаров"}, true},
        {"Sale.db", {"Ошибка при восстановлении с резервной копии базы продаж"}, true},
        {"List.db", {}, false},
    };
    for (const auto& c : cases) {
        // The previous case has restored over the data files, so they are written anew.
        SetUp();
        said.clear();
        // Needed because makeBackup does not delete: Base.db from the second case would otherwise
        // still be there when another case leaves it out.
        QDir(elsewhere.path()).removeRecursively();
        QDir(dir.filePath("Back_UP")).removeRecursively();
        auto restore = backup::Restore::begin(storage, makeBackup({c.missing}), clock, say);
        ASSERT_TRUE(restore) << c.missing.toStdString();
        bool treeRead = false;
        // True in all three cases: one file absent from the backup does not keep the others from
        // being restored.
        EXPECT_TRUE(restore->copyBack(say, [&](const categoryfile::ReadResult&) { treeRead = true; }));
        restore->finish();
        EXPECT_EQ(said, c.messages);
        EXPECT_EQ(treeRead, c.treeRead);
    }
}

TEST_F(RestoreCommandTest, StopsBeforeChangingAnything)
{
    const QByteArray sales = readFile("Sale.db");
    // A marker that cannot be found ends the command without a word; goods without a single whole
    // record are refused with a message naming the file.
    const struct
    {
        QString marker;
        QStringList messages;
    } cases[] = {
        {elsewhere.filePath("none/restore.sys"), {}},
        {QString(),
         {"Восстановление отменено: файл " + QDir::toNativeSeparators(elsewhere.filePath("b/Base.db")) +
          " резервной копии не содержит ни одной целой записи"}},
    };
    for (const auto& c : cases) {
        said.clear();
        QString marker = c.marker;
        if (marker.isEmpty()) {
            marker = makeBackup();
            QFile base(elsewhere.filePath("b/Base.db"));
            ASSERT_TRUE(base.open(QIODevice::WriteOnly));
            // Opening for writing has emptied the copied goods, and 151 bytes are one short of a
            // 152-byte record, so no whole record is left.
            base.write(QByteArray(151, 'z'));
        }
        EXPECT_FALSE(backup::Restore::begin(storage, marker, clock, say));
        EXPECT_EQ(said, c.messages);
        // Not even the copy of the current data was begun, so the checks come before the first
        // write.
        EXPECT_FALSE(QFileInfo::exists(path("Back_UP")));
        EXPECT_EQ(readFile("Sale.db"), sales);
    }
}

TEST_F(RestoreCommandTest, MarkerInTheDataFolderCopiesNothing)
{
    // Backup and data folder are the same here, so a copy would have each file as both source and
    // target. The restore begins, but passes on no tree and reports nothing.
    writeFile("restore.sys", "x\r\n20.12.2024 18:00:00\r\n");
    const QByteArray goods = readFile("Base.db");
    auto restore = backup::Restore::begin(storage, path("restore.sys"), clock, say);
    ASSERT_TRUE(restore);
    bool treeRead = false;
    restore->copyBack(say, [&](const categoryfile::ReadResult&) { treeRead = true; });
    EXPECT_FALSE(treeRead);
    EXPECT_EQ(said, QStringList{});
    EXPECT_EQ(readFile("Base.db"), goods);
}

TEST(RestoreState, IsClearedAsAtStartUp)
{
    AppState s(QStringLiteral("."), fileStorage(QStringLiteral(".")));
    // The state is filled with values unlike those of a fresh start, so that each field left
    // uncleared would show below.
    s.GoodsTable.resize(3);
    s.GoodsCount = 3;
    s.Receipt.push_back({});
    s.SaleRows.records = QByteArray(97 * 2, 'x');
    s.CurrentCategory = QStringLiteral("Молоко");
    s.SelectedRow = 2;
    const quint64 generation = s.SaleRows.generation;
    backup::Restore::clearState(s);
    // One element, not none: index 0 stays in place ahead of the goods, and the count includes it.
    EXPECT_EQ(s.GoodsTable.size(), 1u);
    EXPECT_EQ(s.GoodsCount, 1);
    EXPECT_EQ(s.ReceiptLines(), 0);
    // The generation has to change along with the rows, so a holder of the old number can tell
    // that they are no longer the same.
    EXPECT_NE(s.SaleRows.generation, generation);
    // The chosen category and row are outside what is cleared and keep their values.
    EXPECT_EQ(s.CurrentCategory, QStringLiteral("Молоко"));
    EXPECT_EQ(s.SelectedRow, 2);
}

// The movement log and the receiving documents go with a backup when the data folder has them, and
// come back with its restore; a backup without them leaves the current files, and the copy a restore
// keeps of the former data holds them.
TEST_F(RestoreCommandTest, TheLogAndTheReceivingsComeBackOnlyFromABackupThatHasThem)
{
    const QByteArray log(128 * 2, 'm');
    const QByteArray receivings(131, 'r');
    // The log is two records of 128 bytes and a 4-byte remainder; the backup takes 256 of the 260
    // bytes.
    writeFile("Move.db", log + "tail");
    writeFile("Income.db", receivings);
    ASSERT_TRUE(backup::backUp(storage, dir.path(), Tree, clock, say));
    EXPECT_EQ(readFile("Back_UP/" + Folder + "/Move.db"), log);
    // All 131 bytes arrive, so the receivings are not trimmed to the log's record length.
    EXPECT_EQ(readFile("Back_UP/" + Folder + "/Income.db"), receivings);

    const struct
    {
        const char* name;
        QByteArray backupLog; // empty: the backup has none
        QByteArray logAfter;
    } cases[] = {
        {"with a log", QByteArray(128, 'b'), QByteArray(128, 'b')},
        {"without a log", {}, QByteArray(128, 'c')},
    };
    for (const auto& c : cases) {
        QDir(elsewhere.path()).removeRecursively();
        QDir(dir.filePath("Back_UP")).removeRecursively();
        // The current log is marked c and the backup's b, so the result shows which of them
        // survived.
        writeFile("Move.db", QByteArray(128, 'c'));
        const QString marker = makeBackup();
        if (!c.backupLog.isEmpty()) {
            QFile f(elsewhere.filePath("b/Move.db"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.backupLog);
        }
        auto restore = backup::Restore::begin(storage, marker, clock, say);
        ASSERT_TRUE(restore) << c.name;
        EXPECT_TRUE(restore->copyBack(say, [](const categoryfile::ReadResult&) {}));
        restore->finish();
        EXPECT_EQ(readFile("Move.db"), c.logAfter) << c.name;
        // Neither backup contains receivings, so the current ones stay in both cases.
        EXPECT_EQ(readFile("Income.db"), receivings) << c.name;
        // The folder is taken from the restore itself and reduced to its last part, because
        // readFile expects a path relative to the data folder. The former log is kept there even
        // when the backup has none.
        EXPECT_EQ(readFile("Back_UP/" + QFileInfo(restore->keptDir()).fileName() + "/Move.db"),
                  QByteArray(128, 'c'))
            << c.name;
    }
}
