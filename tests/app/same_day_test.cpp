// The same day in the shop through the windows, once over the files and once over a shop server: the
// program shows the same rows, numbers and messages, and its backups hold the same bytes.

#include "common/string_grid.h"
#include "core/server/scratch_database.h"
#include "reports/sales_report_model.h"
#include "reports/sales_report_window.h"
#include "reports/stock_report_window.h"
#include "sales/receipt_window.h"
#include "support/app_test.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

const QString Milk = QStringLiteral("Молоко");
const QString Backup = QStringLiteral("Back_UP/21.12.2024_09.05.07");

// One shop: its folder, its boxes and the program over them, with what it showed along the day.
struct Shop
{
    QTemporaryDir dir;
    FakeInteraction ui;
    FakeClock clock;
    // Declared after the folder, the boxes and the clock that it is started with. Members are
    // destroyed in reverse order, so the program goes before the things it uses.
    std::unique_ptr<Program> program;
    QStringList seen;

    TForm1& main() const { return program->windows().form1(); }

    void start()
    {
        // The old program is closed before the new one opens the same folder. Assigning alone
        // would start the second while the first was still running.
        program.reset();
        program = Program::start(dir.path(), ui, clock, QString(), QUrl());
        ASSERT_TRUE(program);
        main().show();
    }
    // Every box shown since the last look, the folder's own path written as "<folder>".
    void lookAtBoxes(const char* step)
    {
        // The two shops live in different temporary folders, so paths are replaced or the records
        // could never match. Messages come before errors whatever order they appeared in, and
        // clearing afterwards keeps a box from being recorded twice.
        for (const QString& box : ui.messages() + ui.errors())
            seen << QString::fromLatin1(step) + QStringLiteral(": ") +
                        QString(box).replace(QDir::toNativeSeparators(dir.path()),
                                             QStringLiteral("<folder>"));
        ui.clearShown();
    }
    void lookAtList(const char* step)
    {
        const auto& model = gridModel<GridTextModel>(main(), "StringGrid1");
        // Row 0 is skipped as the heading, and the cells of a row are joined with bars, giving
        // entries such as "sale: 1|Кефир|8||".
        for (int r = 1; r < model.gridRowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c)
                cells << model.cell(r, c);
            seen << QString::fromLatin1(step) + QStringLiteral(": ") + cells.join(u'|');
        }
        seen << QString::fromLatin1(step) + QStringLiteral(": price ") +
                    child<QLabel>(main(), "Label2").text();
    }
    void chooseCategory(const QString& text)
    {
        QTreeWidget& tree = child<QTreeWidget>(main(), "TreeView1");
        const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        tree.setCurrentItem(found.first());
    }
    void clickRow(int gridRow)
    {
        QTableView& grid = child<QTableView>(main(), "StringGrid1");
        // Grid rows count from 1 and model rows from 0, so clickRow(2) hits model row 1. The click
        // goes to the viewport because visualRect() is given in its coordinates.
        const QModelIndex index = grid.model()->index(gridRow - 1, 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
    QByteArray file(const QString& name) const
    {
        QFile f(dir.filePath(name));
        // The word keeps a file that cannot be opened apart from an empty one when the backups are
        // compared.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }
};

// Plays one fixed script and appends what the windows show to seen. Nothing here may depend on
// which shop is running, since the two records are compared entry by entry. A step added here has
// to give text free of folder names and other things that differ between runs.
void runDay(Shop& shop)
{
    shop.start();
    shop.ui.clearShown(); // the files' first start finds no goods file; the server's is no fault

    shop.ui.whileModal([](QDialog& d) {
        type(child<QLineEdit>(d, "Edit1"), Milk);
        click(d, "BitBtn1");
    });
    click(shop.main(), "BitBtn1");
    shop.chooseCategory(Milk);
    for (const GoodsItem& item :
         {goods(Milk, "Кефир", "10", "12,5", "11", "9"), goods(Milk, "Сыр", "5", "80", "75", "60"),
          goods(Milk, "Творог", "2", "30", "28", "25")}) {
        shop.ui.whileModal([item](QDialog& d) {
            typeGoods(d, item);
            click(d, "BitBtn1");
        });
        click(shop.main(), "BitBtn4");
    }
    shop.lookAtBoxes("goods");
    shop.lookAtList("goods");

    // A receipt of two lines, then one that asks for more than the stock.
    for (const auto& [at, count] : {std::pair{1, "2"}, std::pair{2, "1"}}) {
        // Copied: a lambda cannot take a structured binding with every compiler the project meets.
        const int row = at;
        const char* const qty = count;
        shop.clickRow(row);
        shop.ui.whileModal([qty](QDialog& d) {
            child<QLineEdit>(d, "Edit1").clear();
            type(child<QLineEdit>(d, "Edit1"), qty);
            click(d, "BitBtn1");
        });
        // Second handler for the same click: the quantity dialog comes first and the receipt
        // follows it. BitBtn2 leaves the receipt unfinished so that row 2 can join it, and BitBtn1
        // completes the sale, taking Кефир from 10 to 8.
        shop.ui.whileModal([&shop, row](QDialog& d) {
            const auto& lines = gridModel<StringGridModel>(d, "StringGrid1").rows();
            for (const QStringList& line : lines)
                shop.seen << QStringLiteral("receipt: ") + line.join(u'|');
            shop.seen << QStringLiteral("receipt sum: ") + child<QLabel>(d, "Label2").text();
            click(d, row == 1 ? "BitBtn2" : "BitBtn1");
        });
        click(shop.main(), "BitBtn3");
    }
    shop.lookAtBoxes("sale");
    shop.lookAtList("sale");
    // More than the stock, which the program allows; then a receipt given up.
    for (const auto& [at, count, pressed, step] :
         {std::tuple{3, "3", "BitBtn1", "beyond stock"}, std::tuple{1, "1", "Button1", "given up"}}) {
        // Row 3 is Творог with a stock of 2, against the 3 asked for. Row 1 is then put on a
        // receipt that Button1 gives up.
        const int row = at;
        const char* const qty = count;
        const char* const button = pressed;
        shop.clickRow(row);
        shop.ui.whileModal([qty](QDialog& d) {
            child<QLineEdit>(d, "Edit1").clear();
            type(child<QLineEdit>(d, "Edit1"), qty);
            click(d, "BitBtn1");
        });
        shop.ui.whileModal([&shop, button](QDialog& d) {
            // Compares the text, not the pointers. The answer is queued just for the button that
            // asks for confirmation, so that none is left over for a later question or for
            // verifyAllUsed() at the end.
            if (QByteArray(button) == "Button1")
                shop.ui.answer(true);
            click(d, button);
        });
        click(shop.main(), "BitBtn3");
        shop.lookAtBoxes(step);
        shop.lookAtList(step);
    }
    // Both reports.
    shop.ui.whileModal([&shop](QDialog& d) {
        click(d, "BitBtn1");
        const auto& model = gridModel<SalesReportModel>(d, "StringGrid1");
        for (int r = 1; r <= model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c)
                cells << model.cell(r, c);
            shop.seen << QStringLiteral("sales report: ") + cells.join(u'|');
        }
        for (const char* label : {"Label3", "Label6"})
            shop.seen << QStringLiteral("sales report: ") + child<QLabel>(d, label).text();
    });
    child<QAction>(shop.main(), "N5").trigger();
    shop.ui.whileModal([&shop](QDialog& d) {
        // The labels are read before BitBtn1 is clicked, while the dialog is certain to be still
        // open.
        for (const char* label : {"Label1", "Label2"})
            shop.seen << QStringLiteral("stock report: ") + child<QLabel>(d, label).text();
        click(d, "BitBtn1");
    });
    child<QAction>(shop.main(), "N6").trigger();
    shop.lookAtBoxes("reports");

    // A backup, a price change, and the restore that takes it back.
    child<QAction>(shop.main(), "N12").trigger();
    shop.lookAtBoxes("backup");
    shop.clickRow(2);
    shop.ui.whileModal([](QDialog& d) {
        child<QLineEdit>(d, "Edit5").clear();
        type(child<QLineEdit>(d, "Edit5"), "85");
        click(d, "BitBtn1");
    });
    click(shop.main(), "BitBtn5");
    shop.lookAtList("price");
    // Restores the folder made by N12 a few steps earlier. This also checks that a backup taken
    // over a server can be read back, and the later comparison of bytes needs that folder
    // unchanged.
    shop.ui.chooseFile(shop.dir.filePath(Backup + QStringLiteral("/restore.sys")));
    shop.ui.answer(true);
    child<QAction>(shop.main(), "N13").trigger();
    shop.lookAtBoxes("restore");
    // The category and row 2, the one whose price was changed, are chosen again so that the price
    // label recorded next belongs to the restored goods.
    shop.chooseCategory(Milk);
    shop.clickRow(2);
    shop.lookAtList("restore");

    // And the next start shows the same.
    shop.start();
    shop.chooseCategory(Milk);
    shop.lookAtBoxes("restart");
    shop.lookAtList("restart");
}

TEST(SameDayTest, TheServerShowsWhatTheFilesShowAndBacksUpTheSameBytes)
{
    if (!serverGiven())
        GTEST_SKIP() << "no server: PGHOST, PGPORT, PGUSER and PGPASSWORD are not set";
    // Declared before the shops, so it is destroyed after them and outlives the programs connected
    // to it.
    ScratchDatabase database;
    Shop files, server;
    // This file is the one difference between the shops: both are started with the same arguments,
    // and the connection is taken from the data folder. It has to be written and closed before
    // runDay() starts the program.
    QFile settings(server.dir.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Server]\r\nconnection=" + database.connection().toUtf8() + "\r\n");
    settings.close();

    runDay(files);
    runDay(server);
    EXPECT_EQ(server.seen, files.seen);
    // Two equally empty records would also compare equal, so one known entry is required: 10 in
    // stock less the 2 sold leaves 8.
    EXPECT_TRUE(files.seen.contains(QStringLiteral("sale: 1|Кефир|8||")))
        << files.seen.join(u'\n').toStdString();
    for (const QString name : {"Base.db", "List.db", "Sale.db"})
        EXPECT_EQ(server.file(Backup + u'/' + name), files.file(Backup + u'/' + name)) << name.toStdString();
    // The marker contains the path of its shop's folder, so it is compared as text with that path
    // replaced, unlike the data files, which must match byte for byte.
    EXPECT_EQ(QString::fromLatin1(server.file(Backup + QStringLiteral("/restore.sys")))
                  .replace(server.dir.path(), QStringLiteral("<folder>")),
              QString::fromLatin1(files.file(Backup + QStringLiteral("/restore.sys")))
                  .replace(files.dir.path(), QStringLiteral("<folder>")));
    for (Shop* shop : {&files, &server}) {
        // Closing the program first lets the check cover what it shows on the way out, and ends
        // the server shop's connection while the database still exists.
        shop->program.reset();
        shop->ui.verifyAllUsed();
    }
}

} // namespace
