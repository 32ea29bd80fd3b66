/*
 * Runs the backup command against a data folder with known files and checks the messages shown,
 * the folder made and the bytes copied. The fixture writes a tree, two goods and two sales; a test
 * changes what it needs, starts the program and calls backUp(), which triggers the menu action.
 * The clock is a fake that stands still until a test sets it, so the backup folder's name is known
 * in advance and a second backup meets the same folder. The last test builds the windows itself to
 * watch the main window while messages are shown.
 */
#include "backup/backup_copy.h"
#include "common/category_tree.h"
#include "files/file_storage.h"
#include "store/cp1251.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

const QString Success = QStringLiteral("Резервная копия успешно создана в каталоге: ");
const QString BaseFailed = QStringLiteral("Ошибка при создании резервной копии базы товаров");
const QString ListFailed = QStringLiteral("Ошибка при создании резервной копии базы списка");
const QString SaleFailed = QStringLiteral("Ошибка при создании резервной копии базы продаж");
const QString BackupFailed = QStringLiteral("Произошла ошибка создания резервной копии");

// Only name and quantity vary. One encoded record is 97 bytes, so the two that SetUp writes make
// the 194 expected of Sale.db below.
SaleRecord sale(const QString& name, const QString& qty)
{
    return {QStringLiteral("20.12.2024"),
            QStringLiteral("Молоко"),
            name,
            qty,
            QStringLiteral("10"),
            QStringLiteral("10"),
            QStringLiteral("1"),
            QStringLiteral("5")};
}

class BackupTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The number before each name is its depth in the tree: Кефир lies under Молоко, Хлеб
        // beside it.
        writeTree({{0, QStringLiteral("Молоко")}, {1, QStringLiteral("Кефир")}, {0, QStringLiteral("Хлеб")}});
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Молоко 1л")),
                    goods(QStringLiteral("Хлеб"), QStringLiteral("Батон"))});
        writeFile(salesjournal::FileName,
                  salesjournal::encodeRecord(sale("a", "1")) + salesjournal::encodeRecord(sale("b", "2")));
    }

    QString backupFolder() const { return dir.path() + QStringLiteral("/Back_UP/21.12.2024_09.05.07"); }
    QByteArray backupFile(const QString& name) const
    {
        return readFile("Back_UP/21.12.2024_09.05.07/" + name);
    }
    bool inBackup(const QString& name) const { return QFileInfo::exists(backupFolder() + u'/' + name); }

    void backUp()
    {
        // Drops messages of the start or an earlier backup, so that a test sees those of this one
        // alone.
        ui.clearShown();
        child<QAction>(main(), "N12").trigger();
    }
};

} // namespace

TEST_F(BackupTest, CopiesAllThreeFilesIntoAFolderNamedAfterTheClock)
{
    start();
    backUp();
    EXPECT_EQ(ui.messages(), QStringList{Success + backupFolder()});
    EXPECT_TRUE(ui.errors().isEmpty());
    EXPECT_EQ(QDir(dir.path() + "/Back_UP").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"21.12.2024_09.05.07"});
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files, QDir::Name),
              (QStringList{"Base.db", "List.db", "Sale.db", "restore.sys"}));
    EXPECT_EQ(backupFile("Base.db"), readFile("Base.db"));
    EXPECT_EQ(backupFile("Sale.db"), readFile("Sale.db"));
    EXPECT_EQ(backupFile("List.db"), readFile("List.db"));
    // The marker has two lines, each ended by CR LF: the folder in CP1251, then the time, with
    // colons where the folder name has dots.
    EXPECT_EQ(backupFile("restore.sys"), cp1251::encode(backupFolder()) + "\r\n21.12.2024 09:05:07\r\n");
    EXPECT_TRUE(main().isEnabled());
}

TEST_F(BackupTest, TheListCopyIsTheTreeAsTheWindowHoldsIt)
{
    start();
    // A tree that differs from List.db on disk: the copy takes the tree the program holds and shows.
    state->Categories.push_back({0, QStringLiteral("Соки")});
    categorytree::fill(child<QTreeWidget>(main(), "TreeView1"), state->Categories);
    backUp();
    const auto copied = categoryfile::read(backupFolder() + "/List.db");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->nodes, (categoryfile::Forest{{0, QStringLiteral("Молоко")},
                                                   {1, QStringLiteral("Кефир")},
                                                   {0, QStringLiteral("Хлеб")},
                                                   {0, QStringLiteral("Соки")}}));
}

TEST_F(BackupTest, StrayBytesAfterTheLastRecordAreNotCopied)
{
    QByteArray base = readFile("Base.db");
    // Two records of 456 bytes make 912; 88 bytes of x bring the file to 1000, too few for a third
    // record.
    base.append(QByteArray(1000 - base.size(), 'x'));
    writeFile("Base.db", base);
    writeFile("Sale.db", readFile("Sale.db") + "stray");
    start();
    backUp();
    EXPECT_EQ(backupFile("Base.db").size(), 912);
    EXPECT_EQ(backupFile("Base.db"), base.left(912));
    EXPECT_EQ(backupFile("Sale.db").size(), 194);
}

TEST_F(BackupTest, MissingDataFileIsReportedAndTheBackupGoesOn)
{
    const struct
    {
        QString missing;
        QString message;
    } cases[] = {{goodsfile::FileName, BaseFailed}, {salesjournal::FileName, SaleFailed}};
    for (const auto& c : cases) {
        // Writes back the file that the round before removed.
        SetUp();
        ASSERT_TRUE(QFile::remove(path(c.missing)));
        // The clock stands still, so an earlier round's folder would have the same name and its
        // copy would pass for a new one.
        QDir(dir.path() + "/Back_UP").removeRecursively();
        restart();
        backUp();
        EXPECT_EQ(ui.messages(), (QStringList{c.message, Success + backupFolder()}));
        EXPECT_FALSE(inBackup(c.missing));
        EXPECT_TRUE(inBackup("List.db"));
        EXPECT_TRUE(inBackup("restore.sys"));
        EXPECT_TRUE(main().isEnabled());
    }
}

TEST_F(BackupTest, FolderThatCannotBeCreated)
{
    writeFile("Back_UP", "a file where the folder should be");
    start();
    backUp();
    // Each copy reports its own failure, and the closing message takes the place of the success
    // text.
    EXPECT_EQ(ui.messages(), (QStringList{BaseFailed, ListFailed, SaleFailed, BackupFailed}));
    EXPECT_EQ(readFile("Back_UP"), "a file where the folder should be");
    EXPECT_TRUE(main().isEnabled());
}

TEST_F(BackupTest, TwoBackupsInOneSecondShareTheFolder)
{
    start();
    backUp();
    // One goods item and one sale in place of two: the new files are shorter, so bytes left over
    // from the first copy would show in the comparison.
    writeGoods({goods(QStringLiteral("Хлеб"), QStringLiteral("Бородинский"))});
    writeFile("Sale.db", salesjournal::encodeRecord(sale("c", "3")));
    backUp();
    EXPECT_EQ(ui.messages(), QStringList{Success + backupFolder()});
    EXPECT_EQ(QDir(dir.path() + "/Back_UP").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_EQ(backupFile("Base.db"), readFile("Base.db"));
    EXPECT_EQ(backupFile("Sale.db"), readFile("Sale.db"));
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files).size(), 4);
}

TEST_F(BackupTest, ANewSecondGivesANewFolderAndTheMarkerTakesTheClockAtTheEnd)
{
    start();
    backUp();
    clock.set(QDateTime(QDate(2025, 1, 2), QTime(18, 30, 0)));
    // The timer's handler is called by hand after the clock has moved, without waiting for a tick.
    main().Timer1Timer();
    backUp();
    const QString second = dir.path() + "/Back_UP/02.01.2025_18.30.00";
    EXPECT_EQ(ui.messages(), QStringList{Success + second});
    EXPECT_EQ(readFile("Back_UP/02.01.2025_18.30.00/restore.sys"),
              cp1251::encode(second) + "\r\n02.01.2025 18:30:00\r\n");
    EXPECT_TRUE(inBackup("restore.sys"));
}

namespace {

using BackupWindowTest = DataFolderTest;

// Records whether the main window took input while each message was shown.
class WatchingInteraction : public FakeInteraction
{
public:
    // Null until the windows are built; a message shown before that is recorded as not enabled.
    QWidget* window = nullptr;
    std::vector<bool> enabledDuringMessages;
    void message(const QString& text) override
    {
        enabledDuringMessages.push_back(window && window->isEnabled());
        FakeInteraction::message(text);
    }
};

} // namespace

TEST_F(BackupWindowTest, MainWindowTakesNoInputUntilTheLastBackupMessage)
{
    WatchingInteraction watching;
    FakeClock clock;
    AppState state(dir.path(), fileStorage(dir.path()));
    Context context{state, watching, clock, QString(), QUrl()};
    {
        // The inner block destroys the windows before the final check, and before the state, clock
        // and interaction they were built on.
        Windows windows(context);
        watching.window = &windows.form1();
        // Building the windows may have shown messages of its own about missing files; they are
        // not under test.
        watching.enabledDuringMessages.clear();
        child<QAction>(windows.form1(), "N12").trigger();
        // Base.db and Sale.db are missing: their two messages, then the success message.
        EXPECT_EQ(watching.enabledDuringMessages, (std::vector<bool>{false, false, false}));
        EXPECT_TRUE(windows.form1().isEnabled());
    }
    watching.verifyAllUsed();
}
