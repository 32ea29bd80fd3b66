/*
 * Drives the restore command of the main window against real files in temporary folders and checks
 * the messages, the files on disk and the state in memory. A test writes a backup by hand, mostly
 * outside the data folder, writes different current data, starts the program and triggers the menu
 * action with the dialog answers queued beforehand. The expected course is file dialog, warning,
 * check of the backup, safety copy of the current data under Back_UP, copying file by file,
 * reload, and a closing message. Where a step fails, the tests pin down whether the restore stops
 * there or carries on with the remaining files.
 */
#include "backup/backup_copy.h"
#include "common/grid_view.h"
#include "reports/sales_report_model.h"
#include "reports/sales_report_window.h"
#include "sales/receipt_window.h"
#include "store/cp1251.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QTableView>

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QString Warning =
    QStringLiteral("При восстановлении базы с резервной копии, текущая база будет утеряна! Продолжить?");
// Ends in a space because the stamp from the marker is appended directly. A marker without a stamp
// therefore leaves the sentence ending at that space.
const QString Restored = QStringLiteral("База данных успешно восстановлена состоянием на ");
const QString BaseFailed = QStringLiteral("Ошибка при восстановлении с резервной копии базы товаров");
const QString SaleFailed = QStringLiteral("Ошибка при восстановлении с резервной копии базы продаж");

// Records differ in the name alone, so a name tells which journal is on disk. The date matters
// too: the sales report test filters on 20.12.2024 and would list nothing if it changed.
SaleRecord sale(const QString& name)
{
    return {QStringLiteral("20.12.2024"), QStringLiteral("Молоко"), name,
            QStringLiteral("1"),          QStringLiteral("10"),     QStringLiteral("10"),
            QStringLiteral("1"),          QStringLiteral("5")};
}

// The number is the depth of the node: Кефир at 1 hangs under Молоко at 0, so this tree has one
// top-level item. The current data use two nodes at depth 0, which lets the top-level count show
// which tree was loaded.
const categoryfile::Forest BackupTree{{0, QStringLiteral("Молоко")}, {1, QStringLiteral("Кефир")}};

class RestoreTest : public AppTest
{
protected:
    // Lies outside the data folder, so a backup made here does not bring a Back_UP folder into
    // being beside the data. Tests that look at Back_UP afterwards rely on that.
    QTemporaryDir elsewhere;

    // A backup folder written by hand: goods, tree and journal, with its marker.
    QString makeBackup(const QString& folder, bool withSales = true)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        QByteArray base;
        const GoodsItem items[] = {goods(QStringLiteral("Молоко"), QStringLiteral("Молоко 1л")),
                                   goods(QStringLiteral("Кефир"), QStringLiteral("Кефир 0,5")),
                                   goods(QStringLiteral("Молоко"), QStringLiteral("Айран"))};
        // Goods are numbered from 1 in file order. Молоко 1л and Айран share a category with Кефир
        // 0,5 between them, so a category's list has to pick records that are not adjacent.
        for (int i = 0; i < 3; ++i) {
            GoodsItem item = items[i];
            item.Code = QString::number(i + 1);
            base += goodsfile::encodeRecord(item, i + 2);
        }
        writeAt(folder + "/Base.db", base);
        EXPECT_TRUE(categoryfile::write(folder + "/List.db", BackupTree));
        if (withSales)
            writeAt(folder + "/Sale.db", salesjournal::encodeRecord(sale("from backup")));
        // The second line is the stamp the success message repeats. The first line names a folder
        // that does not exist here, so the restore has to take the files from the folder the
        // marker lies in.
        writeAt(folder + "/restore.sys", "/where/it/was/made\r\n21.12.2024 09:05:07\r\n");
        return folder + "/restore.sys";
    }

    // The ASSERT macros return from the function they stand in, which is why this one is void. A
    // failure ends the write but not the caller, which goes on with its next statement.
    static void writeAt(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives the same empty array as an empty file, so a comparison of
    // two results cannot tell these cases apart.
    static QByteArray readAt(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The current data: other goods, another tree, another journal.
    void writeCurrentData()
    {
        // Must run before start(), which loads these files. Four goods give a GoodsCount of 5, the
        // backup's three give 4, and Молоко exists on both sides with different goods, so a list
        // shows which base it came from.
        writeTree({{0, QStringLiteral("Хлеб")}, {0, QStringLiteral("Молоко")}});
        writeGoods({goods(QStringLiteral("Хлеб"), QStringLiteral("Батон")),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Ряженка")),
                    goods(QStringLiteral("Хлеб"), "a"), goods(QStringLiteral("Хлеб"), "b")});
        writeFile("Sale.db",
                  salesjournal::encodeRecord(sale("now 1")) + salesjournal::encodeRecord(sale("now 2")));
    }

    QList<QByteArray> dataFiles() const
    {
        return {readFile("Base.db"), readFile("List.db"), readFile("Sale.db")};
    }

    // The success message, which names the folder the former data were kept in.
    QString restored(const QString& stamp, const QString& kept = QStringLiteral("21.12.2024_09.05.07")) const
    {
        // The two times are independent: stamp comes from the marker, while kept is named after
        // the clock at the moment of the restore. They agree in many tests because the marker and
        // the clock both hold 21.12.2024 09:05:07.
        return Restored + stamp +
               QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: ") +
               QDir::toNativeSeparators(path("Back_UP/" + kept));
    }

    void restoreFrom(const QString& marker)
    {
        // Boxes from the start of the program are dropped first, so that messages() afterwards
        // holds those of the restore alone. The file and the answer have to be queued before
        // trigger(), because the dialogs open while it runs.
        ui.clearShown();
        ui.chooseFile(marker);
        ui.answer(true);
        child<QAction>(main(), "N13").trigger();
    }

    // Leaves the state a restore resets in a state that differs from it.
    void dirtyState()
    {
        // Needs a started program and current data with goods in Молоко, or there is no row to
        // click. The 291 bytes put in the journal rows make three records of 97 bytes, against the
        // single record of the backup.
        chooseCategory(QStringLiteral("Молоко"));
        clickRow(1);
        child<QComboBox>(main(), "ComboBox1").setCurrentIndex(2);
        state->Receipt.resize(2);
        state->SaleRows.records = QByteArray(97 * 3, 'x');
    }
};

} // namespace

TEST_F(RestoreTest, BringsTheBackupBackAndReloads)
{
    const QString marker = makeBackup(elsewhere.filePath("Back_UP/21.12.2024_09.05.07"));
    writeCurrentData();
    start();
    dirtyState();
    // Taken after dirtyState() so that the later comparison measures the restore alone. The
    // generation has to grow, which tells holders of the old rows that these were replaced, while
    // the selected row has to keep its value.
    const quint64 generation = state->SaleRows.generation;
    const qint32 selectedRow = state->SelectedRow;

    restoreFrom(marker);
    EXPECT_EQ(ui.texts(FakeInteraction::Warning), QStringList{Warning});
    EXPECT_EQ(ui.messages(), QStringList{restored("21.12.2024 09:05:07")});
    const QString folder = QFileInfo(marker).absolutePath();
    EXPECT_EQ(readFile("Base.db"), readAt(folder + "/Base.db"));
    EXPECT_EQ(readFile("Sale.db"), readAt(folder + "/Sale.db"));
    EXPECT_EQ(categoryfile::read(path("List.db"))->nodes, BackupTree);

    EXPECT_EQ(state->GoodsCount, 4);
    EXPECT_EQ(state->GoodsTable.size(), 4u);
    EXPECT_EQ(state->ReceiptLines(), 0);
    EXPECT_EQ(state->SaleRows.count(), 1);
    EXPECT_GT(state->SaleRows.generation, generation);
    EXPECT_EQ(state->CurrentCategory, QStringLiteral("Молоко"));
    EXPECT_EQ(state->SelectedRow, selectedRow);
    EXPECT_EQ(child<QComboBox>(main(), "ComboBox1").currentText(), QStringLiteral("Розница"));
    // SelectedRow survives the restore, yet these buttons go off, so its value alone does not mean
    // that a row is open to action. BitBtn4 adds goods and needs no chosen row, so it stays on.
    for (QPushButton* b : {&child<QPushButton>(main(), "BitBtn5"), &child<QPushButton>(main(), "BitBtn3"),
                           &child<QPushButton>(main(), "BitBtn9")})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn4").isEnabled());
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").topLevelItemCount(), 1);
    // The category that was current lists its goods as the backup has them.
    EXPECT_EQ(goodsColumn(1), (QStringList{QStringLiteral("Айран"), QStringLiteral("Молоко 1л")}));
}

// After the refill the tree chooses the node of the category the list goes on showing, so that the
// tree, the list and where new goods go agree; a category the backup lacks leaves no node chosen.
TEST_F(RestoreTest, TheRefilledTreeChoosesTheCategoryTheListShows)
{
    struct Case
    {
        QString current;
        QString node; // chosen after the restore, empty for none
        QStringList listed;
    };
    // The list does not follow file order: the backup stores Молоко 1л before Айран, and Айран is
    // expected first. Хлеб is the category the backup lacks, so it is the case with no node.
    const Case cases[] = {
        {QStringLiteral("Молоко"),
         QStringLiteral("Молоко"),
         {QStringLiteral("Айран"), QStringLiteral("Молоко 1л")}},
        {QStringLiteral("Кефир"), QStringLiteral("Кефир"), {QStringLiteral("Кефир 0,5")}},
        // The grid keeps its one empty row.
        {QStringLiteral("Хлеб"), QString(), {QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        const QTemporaryDir backups;
        const QString marker = makeBackup(backups.filePath("b"));
        writeCurrentData();
        // Replaces the tree just written with one that also has Кефир, because chooseCategory()
        // must find each case's category before the restore.
        writeTree({{0, QStringLiteral("Хлеб")}, {0, QStringLiteral("Молоко")}, {1, QStringLiteral("Кефир")}});
        start();
        chooseCategory(c.current);
        restoreFrom(marker);
        ASSERT_EQ(ui.messages(), QStringList{restored("21.12.2024 09:05:07")});

        EXPECT_EQ(state->CurrentCategory, c.current);
        const QTreeWidgetItem* node = child<QTreeWidget>(main(), "TreeView1").currentItem();
        EXPECT_EQ(node ? node->text(0) : QString(), c.node);
        // Qt keeps the current item and the selection separately, so both are checked. A refill
        // could set one and leave the other behind.
        const QList<QTreeWidgetItem*> selected = child<QTreeWidget>(main(), "TreeView1").selectedItems();
        EXPECT_EQ(selected.size(), c.node.isEmpty() ? 0 : 1);
        if (!selected.isEmpty()) {
            EXPECT_EQ(selected.first(), node);
        }
        EXPECT_EQ(goodsColumn(1), c.listed);
        // The clock stands still, so a folder left from this pass would push the next safety copy
        // to a name ending in _2 and the expected message would no longer match.
        QDir(path("Back_UP")).removeRecursively();
    }
}

TEST_F(RestoreTest, EmptiesAReceiptOpenBesideTheMainWindow)
{
    const QString marker = makeBackup(elsewhere.filePath("b"));
    writeCurrentData();
    start();
    // The line goes straight into the shared state, without the sale dialogs. The receipt window
    // is then shown without being modal, which leaves the main window free to run the restore
    // while the grid is visible.
    state->Receipt = {{"1", "Батон", "2", "10", "20"}};
    TForm6& receipt = windows->form6();
    receipt.show();
    auto* grid = &child<QTableView>(receipt, "StringGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Батон"));

    restoreFrom(marker);
    EXPECT_EQ(state->ReceiptLines(), 0);
    EXPECT_TRUE(grid->model()->index(0, 1).data().toString().isEmpty());
}

// Covers both ways out: an empty file name stands for a cancelled dialog and must not even reach
// the warning, then a real marker is chosen and the warning is answered with no. Shown boxes are
// not cleared in between, so the single warning belongs to the second attempt. The backup lies in
// the data folder here because the dialog is expected to open in Back_UP.
TEST_F(RestoreTest, CancelAndNoTouchNothing)
{
    makeBackup(path("Back_UP/21.12.2024_09.05.07"));
    writeCurrentData();
    start();
    dirtyState();
    const QList<QByteArray> before = dataFiles();
    const qint32 goodsCount = state->GoodsCount;

    ui.clearShown();
    ui.chooseFile(QString());
    child<QAction>(main(), "N13").trigger();
    EXPECT_EQ(ui.lastOpenFolder, path("Back_UP"));
    EXPECT_EQ(ui.lastOpenFileName, QStringLiteral("restore.sys"));
    EXPECT_EQ(ui.lastOpenFilter, QStringLiteral("*.sys"));
    EXPECT_TRUE(ui.texts(FakeInteraction::Warning).isEmpty());

    ui.chooseFile(path("Back_UP/21.12.2024_09.05.07/restore.sys"));
    ui.answer(false);
    child<QAction>(main(), "N13").trigger();
    EXPECT_EQ(ui.texts(FakeInteraction::Warning), QStringList{Warning});
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(state->GoodsCount, goodsCount);
    EXPECT_EQ(state->ReceiptLines(), 2);
    EXPECT_EQ(child<QComboBox>(main(), "ComboBox1").currentIndex(), 2);
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn3").isEnabled());
}

TEST_F(RestoreTest, DialogOpensInTheDataFolderWithoutBackUp)
{
    start();
    ui.clearShown();
    ui.chooseFile(QString());
    child<QAction>(main(), "N13").trigger();
    EXPECT_EQ(ui.lastOpenFolder, dir.path());
}

// The folder holds a complete backup, but the chosen marker does not exist. The restore ends
// silently after the warning, without an error box, a safety copy message or a reset of the open
// receipt.
TEST_F(RestoreTest, MissingMarkerChangesNothing)
{
    makeBackup(elsewhere.filePath("b"));
    writeCurrentData();
    start();
    dirtyState();
    const QList<QByteArray> before = dataFiles();
    restoreFrom(elsewhere.filePath("b/other.sys"));
    EXPECT_EQ(ui.shown().size(), 2u); // the file dialog and the warning, nothing after them
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(state->GoodsCount, 5);
    EXPECT_EQ(state->ReceiptLines(), 2);
    EXPECT_EQ(child<QComboBox>(main(), "ComboBox1").currentIndex(), 2);
}

// A missing stamp does not stop the restore: the message has an empty place where the time would
// be, and the goods are still copied.
TEST_F(RestoreTest, OneLineMarkerEndsTheMessageAfterNa)
{
    const QString marker = makeBackup(elsewhere.filePath("b"));
    writeAt(marker, "/only/the/folder\r\n");
    start();
    restoreFrom(marker);
    EXPECT_EQ(ui.messages(), QStringList{restored("")});
    EXPECT_EQ(readFile("Base.db"), readAt(elsewhere.filePath("b/Base.db")));
}

// One failed file does not end the run. The journal's error comes first, the remaining files are
// restored, and the success message still follows.
TEST_F(RestoreTest, BackupMadeBeforeAnySaleKeepsTheCurrentJournal)
{
    const QString marker = makeBackup(elsewhere.filePath("b"), false);
    writeCurrentData();
    const QByteArray journal = readFile("Sale.db");
    start();
    restoreFrom(marker);
    EXPECT_EQ(ui.messages(), (QStringList{SaleFailed, restored("21.12.2024 09:05:07")}));
    EXPECT_EQ(readFile("Sale.db"), journal);
    EXPECT_EQ(readFile("Base.db"), readAt(elsewhere.filePath("b/Base.db")));
}

// Missing files are treated differently from damaged ones: the restore goes on and the current
// files stay. The absent tree adds no message of its own, so just the goods error appears. The
// reload still happens, giving 5 for four goods and the two top-level categories of the current
// tree.
TEST_F(RestoreTest, BackupWithoutGoodsOrTreeKeepsAndReloadsTheCurrentOnes)
{
    const QString marker = makeBackup(elsewhere.filePath("b"));
    ASSERT_TRUE(QFile::remove(elsewhere.filePath("b/Base.db")));
    ASSERT_TRUE(QFile::remove(elsewhere.filePath("b/List.db")));
    writeCurrentData();
    const QByteArray base = readFile("Base.db");
    const QByteArray list = readFile("List.db");
    start();
    dirtyState();
    restoreFrom(marker);
    EXPECT_EQ(ui.messages(), (QStringList{BaseFailed, restored("21.12.2024 09:05:07")}));
    EXPECT_EQ(readFile("Base.db"), base);
    EXPECT_EQ(readFile("List.db"), list);
    EXPECT_EQ(state->GoodsCount, 5);
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").topLevelItemCount(), 2);
    EXPECT_EQ(goodsColumn(1), QStringList{QStringLiteral("Ряженка")});
}

// A folder named Base.db exists but cannot be read as a file. It counts as a failed copy, not as
// damage that cancels the restore, so the journal is still replaced.
TEST_F(RestoreTest, CopyThatCannotBeReadLeavesTheDataFileAsItWas)
{
    const QString marker = makeBackup(elsewhere.filePath("b"));
    ASSERT_TRUE(QFile::remove(elsewhere.filePath("b/Base.db")));
    ASSERT_TRUE(QDir().mkdir(elsewhere.filePath("b/Base.db")));
    writeCurrentData();
    const QByteArray base = readFile("Base.db");
    start();
    restoreFrom(marker);
    EXPECT_EQ(ui.messages(), (QStringList{BaseFailed, restored("21.12.2024 09:05:07")}));
    EXPECT_EQ(readFile("Base.db"), base);
    EXPECT_EQ(readFile("Sale.db"), readAt(elsewhere.filePath("b/Sale.db")));
}

// Source and target are the same files here, and opening one for writing before reading it would
// empty it. The bytes must stay as they were and no file may be reported as failed, while the
// receipt in memory is still reset.
TEST_F(RestoreTest, MarkerInTheDataFolderTouchesNoDataFile)
{
    writeCurrentData();
    writeFile("restore.sys", "/x\r\n20.12.2024 18:00:00\r\n");
    const QList<QByteArray> before = dataFiles();
    start();
    dirtyState();
    restoreFrom(path("restore.sys"));
    EXPECT_EQ(ui.messages(), QStringList{restored("20.12.2024 18:00:00")});
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(state->GoodsCount, 5);
    EXPECT_EQ(state->ReceiptLines(), 0);
    EXPECT_EQ(goodsColumn(1), QStringList{QStringLiteral("Ряженка")});
}

TEST_F(RestoreTest, BackupMadeByTheProgramComesBack)
{
    writeCurrentData();
    const QList<QByteArray> atBackup = dataFiles();
    start();
    ui.clearShown();
    child<QAction>(main(), "N12").trigger();
    // Later changes: one more goods item and one more sale.
    writeGoods({goods(QStringLiteral("Хлеб"), QStringLiteral("Батон")), goods(QStringLiteral("Хлеб"), "x")});
    // With the journal emptied, Sale.db can match atBackup again only if the restore really copies
    // it back.
    writeFile("Sale.db", QByteArray());
    restart();
    // The clock has not moved since N12, so the folder name for the safety copy is already taken
    // by the backup being restored. The copy goes to the name with _2 instead of overwriting its
    // own source.
    restoreFrom(path("Back_UP/21.12.2024_09.05.07/restore.sys"));
    EXPECT_EQ(ui.messages(), QStringList{restored("21.12.2024 09:05:07", "21.12.2024_09.05.07_2")});
    EXPECT_EQ(dataFiles(), atBackup);
    EXPECT_EQ(state->GoodsCount, 5);
}

TEST_F(RestoreTest, KeepsTheFormerDataInABackupOfTheirOwnThatRestoresThem)
{
    const QString marker = makeBackup(elsewhere.filePath("b"));
    writeCurrentData();
    const QList<QByteArray> before = dataFiles();
    start();
    restoreFrom(marker);
    const QString kept = path("Back_UP/21.12.2024_09.05.07");
    EXPECT_EQ(ui.messages(), QStringList{restored("21.12.2024 09:05:07")});
    EXPECT_EQ(
        (QList<QByteArray>{readAt(kept + "/Base.db"), readAt(kept + "/List.db"), readAt(kept + "/Sale.db")}),
        before);
    // Guards the second half: without a real change by the first restore, getting the former bytes
    // back would prove nothing.
    EXPECT_NE(dataFiles(), before);

    // The restore of the kept folder takes the first restore back.
    clock.set(QDateTime(QDate(2024, 12, 21), QTime(9, 5, 8)));
    // The timer handler is called by hand after the clock moves, so the test does not wait for
    // real time. The next safety copy is then named 09.05.08, while the stamp in the message stays
    // 09:05:07, the moment the kept folder was made.
    main().Timer1Timer();
    restoreFrom(kept + "/restore.sys");
    EXPECT_EQ(ui.messages(), QStringList{restored("21.12.2024 09:05:07", "21.12.2024_09.05.08")});
    EXPECT_EQ(dataFiles(), before);
}

TEST_F(RestoreTest, DamagedBackupIsRefusedBeforeAnythingChanges)
{
    // Each row spoils one file of an otherwise good backup. The 96 bytes for Sale.db are one short
    // of a 97-byte journal record, and an empty Base.db is refused just like a cut one.
    const struct
    {
        const char* file;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"Base.db", QByteArray(151, 'x'), "не содержит ни одной целой записи"},
        {"Base.db", QByteArray(), "не содержит ни одной целой записи"},
        {"Sale.db", QByteArray(96, 'x'), "не содержит ни одной целой записи"},
        {"List.db", "SKLXLIST\x01\x00\x05\x00\x01x", "повреждён или не прочитан полностью"},
        {"List.db", "not a tree", "повреждён или не прочитан полностью"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir backups;
        const QString marker = makeBackup(backups.filePath("b"));
        writeAt(backups.filePath(QStringLiteral("b/") + c.file), c.bytes);
        writeCurrentData();
        const QList<QByteArray> before = dataFiles();
        start();
        dirtyState();
        restoreFrom(marker);
        EXPECT_EQ(ui.messages(),
                  QStringList{QStringLiteral("Восстановление отменено: файл ") +
                              QDir::toNativeSeparators(backups.filePath(QStringLiteral("b/") + c.file)) +
                              QStringLiteral(" резервной копии ") + QString::fromUtf8(c.why)});
        EXPECT_EQ(dataFiles(), before);
        // The check comes before the safety copy, so a refusal leaves no Back_UP folder. That is
        // also why the passes of this loop need no cleaning up between them.
        EXPECT_FALSE(QFileInfo::exists(path("Back_UP")));
        EXPECT_EQ(state->GoodsCount, 5);
        EXPECT_EQ(state->ReceiptLines(), 2);
        EXPECT_EQ(child<QComboBox>(main(), "ComboBox1").currentIndex(), 2);
    }
}

// Opening a FIFO for reading can block until something writes to it, so the program has to
// recognise it and pass it by. It is neither copied to the safety folder nor replaced, and the
// reload reports its own error after the failed copy. Unlike a Back_UP that cannot be created,
// this does not cancel the restore.
TEST_F(RestoreTest, AFifoInPlaceOfADataFileIsLeftAloneAndTheRestGoesOn)
{
    const QString marker = makeBackup(elsewhere.filePath("b"));
    writeCurrentData();
    makeFifo("Base.db");
    start();
    restoreFrom(marker);
    EXPECT_EQ(ui.messages(), (QStringList{BaseFailed, QStringLiteral("Ошибка при загрузке базы"),
                                          restored("21.12.2024 09:05:07")}));
    EXPECT_FALSE(QFileInfo(path("Base.db")).isFile());
    EXPECT_TRUE(QFileInfo::exists(path("Base.db")));
    EXPECT_FALSE(QFileInfo::exists(path("Back_UP/21.12.2024_09.05.07/Base.db")));
    EXPECT_EQ(readFile("Sale.db"), readAt(elsewhere.filePath("b/Sale.db")));
    EXPECT_EQ(categoryfile::read(path("List.db"))->nodes, BackupTree);
}

// The safety copy is a precondition of the restore: if its folder cannot be made, no data file is
// replaced and the state in memory stays too, with 5 for four goods and the two receipt lines.
TEST_F(RestoreTest, NoRestoreWhenTheCurrentDataCannotBeKept)
{
    const QString marker = makeBackup(elsewhere.filePath("b"));
    writeCurrentData();
    // A file where the backup root should be: no folder can be made in it.
    writeFile("Back_UP", "not a folder");
    const QList<QByteArray> before = dataFiles();
    start();
    dirtyState();
    restoreFrom(marker);
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral(
                  "Восстановление отменено: не удалось сохранить текущую базу в резервную копию")});
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(readFile("Back_UP"), "not a folder");
    EXPECT_EQ(state->GoodsCount, 5);
    EXPECT_EQ(state->ReceiptLines(), 2);
}

// The sales report, closed and so without its copy of the journal, still shows the rows of its last
// build after a restore, and none of them can be struck out until the next build.
TEST_F(RestoreTest, TheSalesReportKeepsShowingItsLastBuild)
{
    const QString marker = makeBackup(elsewhere.filePath("Back_UP/21.12.2024_09.05.07"));
    writeCurrentData();
    start();
    // Model rows count from 1 up to and including rowCount(), and column 3 holds the goods name.
    const auto listed = [this] {
        QStringList names;
        const auto& model = gridModel<SalesReportModel>(windows->form8(), "StringGrid1");
        for (int r = 1; r <= model.rowCount(); ++r)
            names << model.cell(r, 3);
        return names;
    };
    // The callback is registered before the action is triggered, since the trigger returns only
    // once the modal report has closed. Both dates are the day that sale() writes, so the two
    // current records fall within the range.
    ui.whileModal([&](QDialog& d) {
        child<QDateEdit>(d, "DateTimePicker1").setDate(QDate(2024, 12, 20));
        child<QDateEdit>(d, "DateTimePicker2").setDate(QDate(2024, 12, 20));
        click(d, "BitBtn1");
        EXPECT_EQ(listed(), (QStringList{"now 1", "now 2"}));
    });
    child<QAction>(main(), "N5").trigger();

    restoreFrom(marker);
    ASSERT_EQ(readFile("Sale.db"), salesjournal::encodeRecord(sale("from backup")));
    // BitBtn1 is not clicked this time, so no new build takes place. Row 2 still has its value
    // although the restored journal holds a single record, and the attempt to strike out a row
    // must leave that record alone.
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(listed(), (QStringList{"now 1", "now 2"}));
        EXPECT_EQ(gridModel<SalesReportModel>(d, "StringGrid1").cell(2, 6), QStringLiteral("10"));
        ui.clearShown();
        click(d, "BitBtn2");
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Данное поле пустое!")});
    });
    child<QAction>(main(), "N5").trigger();
    EXPECT_EQ(readFile("Sale.db"), salesjournal::encodeRecord(sale("from backup")));
}
