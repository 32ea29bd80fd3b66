// The main window's long commands stopped by the user: the busy work's dialog, and what stays.

#include "backup/backup_copy.h"
#include "common/busy_texts.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QDir>

namespace {

// Only the name varies, so the journal's bytes tell which journal is in place: the current one or
// the backup's.
SaleRecord sale(const QString& name)
{
    return {QStringLiteral("20.12.2024"), QStringLiteral("Молоко"), name,
            QStringLiteral("1"),          QStringLiteral("10"),     QStringLiteral("10"),
            QStringLiteral("1"),          QStringLiteral("5")};
}

// Runs the backup and restore commands through the menu actions N12 and N13 with a cancel planned
// beforehand, then compares the bytes of the data files, the folders under Back_UP and the list on
// the screen with what they were. The fake interaction records each progress dialog, which is how
// a test knows how far the work got.
class LongWorkTest : public AppTest
{
protected:
    QTemporaryDir elsewhere;

    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Хлеб")}});
        writeGoods({goods(QStringLiteral("Хлеб"), QStringLiteral("Батон")),
                    goods(QStringLiteral("Хлеб"), QStringLiteral("Бублик"))});
        writeFile("Sale.db", salesjournal::encodeRecord(sale("now")));
        ASSERT_TRUE(start());
        chooseCategory(QStringLiteral("Хлеб"));
    }

    // A backup of other goods, tree and journal in a folder of its own; its marker.
    QString makeBackup() const
    {
        const QString folder = elsewhere.filePath("b");
        EXPECT_TRUE(QDir().mkpath(folder));
        QByteArray base;
        for (int i = 0; i < 3; ++i) {
            // Three goods against the two current ones, with other names, so the list shows at
            // once which base was read.
            GoodsItem item = goods(QStringLiteral("Хлеб"), QStringLiteral("Из копии %1").arg(i));
            item.Code = QString::number(i + 1);
            // The second argument runs one ahead of the code: 2, 3, 4 for codes 1, 2, 3.
            base += goodsfile::encodeRecord(item, i + 2);
        }
        const auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(folder + '/' + name);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put("Base.db", base);
        put("Sale.db", salesjournal::encodeRecord(sale("from backup")));
        EXPECT_TRUE(categoryfile::write(folder + "/List.db", {{0, QStringLiteral("Хлеб")}}));
        // The second line is the moment that the message after a successful restore names.
        put("restore.sys", "/where/it/was\r\n21.12.2024 09:05:07\r\n");
        return folder + "/restore.sys";
    }

    QList<QByteArray> dataFiles() const
    {
        return {readFile("Base.db"), readFile("List.db"), readFile("Sale.db")};
    }
    QStringList backupFolders() const
    {
        return QDir(path("Back_UP")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST_F(LongWorkTest, ABackupStoppedLeavesNoFolderAndNoMessage)
{
    // Progress is counted in thousandths, so 1 asks to stop almost at once.
    ui.cancelProgressAt(1);
    child<QAction>(main(), "N12").trigger();
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].label, busytexts::Backup);
    EXPECT_TRUE(ui.messages().isEmpty());
    // The folder begun for the backup has to be gone again, not just left without its files.
    EXPECT_TRUE(backupFolders().isEmpty());
    EXPECT_TRUE(main().isEnabled());
}

TEST_F(LongWorkTest, ARestoreStoppedBeforeItReplacesLeavesTheDataAndShowsThem)
{
    const QString marker = makeBackup();
    const QList<QByteArray> before = dataFiles();
    const QStringList listed = goodsColumn(1);
    // Units: the current records kept, the backup's staged, its goods read again.
    const qint64 kept = backup::recordBytes(dir.path());
    // The total has to be made up as the restore itself counts its work, because the second case
    // below places its cancel by it.
    const qint64 total = kept + backup::recordBytes(elsewhere.filePath("b")) +
                         QFileInfo(elsewhere.filePath("b/Base.db")).size();
    const struct
    {
        const char* when;
        int cancelAt; // of 1000
    } cases[] = {
        {"while the current data are kept", 1},
        {"while the backup is staged", int(kept * 1000 / total) + 1},
    };
    for (const auto& c : cases) {
        ui.clearShown();
        ui.progressShown.clear();
        ui.chooseFile(marker);
        // The file and the answer are queued before the command starts, which asks for both while
        // it runs.
        ui.answer(true);
        ui.cancelProgressAt(c.cancelAt);
        child<QAction>(main(), "N13").trigger();
        ASSERT_EQ(ui.progressShown.size(), 1u) << c.when;
        EXPECT_EQ(ui.progressShown[0].label, busytexts::Restore);
        // Shows that the work did reach the point of the cancel; without this a cancel that came
        // too early would pass unnoticed.
        EXPECT_GE(ui.progressShown[0].last, c.cancelAt) << c.when;
        EXPECT_TRUE(ui.messages().isEmpty()) << c.when;
        EXPECT_EQ(dataFiles(), before) << c.when;
        EXPECT_TRUE(backupFolders().isEmpty()) << c.when;
        EXPECT_EQ(goodsColumn(1), listed) << c.when;
    }
}

TEST_F(LongWorkTest, ARestoreThatHasReplacedTheDataCannotBeStopped)
{
    ui.chooseFile(makeBackup());
    ui.answer(true);
    // Asked for only once the goods are read again.
    ui.cancelProgressAt(999);
    child<QAction>(main(), "N13").trigger();
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_TRUE(ui.progressShown[0].cancelForbidden);
    // The progress ran to its end although a stop was asked for at 999.
    EXPECT_EQ(ui.progressShown[0].last, 1000);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(
        ui.messages()[0].startsWith("База данных успешно восстановлена состоянием на 21.12.2024 09:05:07"));
    // The journal is compared byte for byte with the backup's only record.
    EXPECT_EQ(readFile("Sale.db"), salesjournal::encodeRecord(sale("from backup")));
    EXPECT_EQ(goodsColumn(1), (QStringList{"Из копии 0", "Из копии 1", "Из копии 2"}));
}
