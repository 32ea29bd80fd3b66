/*
 * Checks copy, CSV export and printing of the grids by their results: clipboard text, the bytes of
 * the file, and the text read back from a printed PDF. The window tests start the program on a
 * small set of goods, give the fake interaction its answer, and only then trigger the grid's
 * action, because the action asks for a file or printer while it runs. The plain print tests skip
 * the windows and hand a table straight to the page printer. Reading a PDF needs the programs
 * pdftotext and pdfinfo on the search path.
 */
#include "catalog/price_list_dialog.h"
#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/string_grid.h"
#include "reports/reorder_window.h"
#include "reports/sales_report_window.h"
#include "reports/stock_report_window.h"
#include "sales/receipt_window.h"
#include "support/app_test.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// The text of a PDF, or of pages first..last of it, as pdftotext reads it.
QString pdfText(const QString& path, int first = 0, int last = 0)
{
    // This option keeps the layout of the page, so the cells of a table row stay on one line of
    // text, with spaces between the columns.
    QStringList args{QStringLiteral("-layout")};
    // With first left at 0 the whole document is read; pdfText(pdf, 3, 3) passes "-f 3 -l 3" and
    // reads page 3 alone.
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
             << QString::number(last);
    // The dash in place of an output file sends the text to standard output, where it is read
    // below.
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // EXPECT is used because an ASSERT cannot return from a function that has a result; after a
    // failure the text simply lacks what the test looks for.
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext did not run";
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from the "Pages:" line of pdfinfo: the first six characters are cut off and the
// padding trimmed, so "Pages:   12" gives 12. Without such a line the result is 0, which the
// caller has to reject.
int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

// A fixed time of printing for the tables printed without a window, so their pages do not depend
// on the clock.
const QDateTime PrintedAt(QDate(2024, 12, 21), QTime(9, 5, 7));

void printPdf(const QString& pdf, const tabletext::Table& table, const gridcommands::Heading& heading)
{
    gridcommands::TablePages pages(table, heading, PrintedAt);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // A failed ASSERT leaves only this helper. The calling test goes on and then fails on the text
    // or page count of the PDF.
    ASSERT_TRUE(printPages(printer, pages, nullptr));
}

// A missing action is reported by name before the null goes back, so the log says which one it was
// before a caller dereferences it.
QAction* action(QTableView& grid, const char* name)
{
    auto* a = grid.findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

class GridCommandsTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}});
        // The name holds quotes and a semicolon to make the copy and the export quote it. The four
        // numbers are quantity, retail, wholesale and purchase price. Written first, this item
        // gets code 1, although the grid lists Кефир, code 2, above it.
        GoodsItem cheese = goods(QStringLiteral("Молоко"), QStringLiteral("Сыр \"Гауда\"; 45%"), "2,5",
                                 "120,5", "100", "80");
        // Only the cheese has a showcase, so the other row has an empty cell that copy and export
        // must keep as an empty field.
        cheese.Showcase = QStringLiteral("В2");
        cheese.Supplier = QStringLiteral("Ромашка");
        GoodsItem kefir = goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "3", "15", "12", "10");
        kefir.Supplier = QStringLiteral("Ромашка");
        writeGoods({cheese, kefir});
        start();
        chooseCategory(QStringLiteral("Молоко"));
    }
};

} // namespace

TEST_F(GridCommandsTest, EveryGridOffersCopyExportAndPrint)
{
    // The grid of the main window must stay first: the loop takes front() for the goods list with
    // its two extra commands.
    std::vector<QTableView*> grids{&child<QTableView>(main(), "StringGrid1"),
                                   &child<QTableView>(windows->form6(), "StringGrid1"),
                                   &child<QTableView>(windows->form8(), "StringGrid1"),
                                   &child<QTableView>(windows->form12(), "StringGrid1"),
                                   &child<QTableView>(windows->reorder(), "StringGrid1"),
                                   &child<QTableView>(windows->form10(), "StringGrid1")};
    for (QTableView* grid : grids) {
        // Under this policy Qt builds the context menu from the widget's own actions, so comparing
        // their texts in order checks the menu itself.
        EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu)
            << grid->window()->objectName().toStdString();
        QStringList texts;
        for (QAction* a : grid->actions())
            texts << a->text();
        // Texts are compared as a whole list, so order and extra entries count; a separator among
        // the actions appears as an empty text.
        QStringList expected{"Копировать", "Экспорт в CSV…", "Печать…"};
        // The goods list also opens the barcodes and the price labels of its goods.
        if (grid == grids.front())
            expected << ""
                     << "Штрихкоды…"
                     << "Ценники…";
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(GridCommandsTest, CtrlCCopiesTheSelectedRowsWithTheHeaders)
{
    // The copy goes through a key press here, not through a triggered action, so the window is
    // shown and the grid has the focus.
    main().show();
    QTableView* grid = &child<QTableView>(main(), "StringGrid1");
    grid->setFocus();
    clickRow(1);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Fields are separated by tabs and each line, the last one too, ends with CR LF. The empty
    // showcase leaves two tabs in a row after the 3.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Код\tНайменование\tКол-во\tВитрина\tПоставщик\r\n"
                             "2\tКефир\t3\t\tРомашка\r\n"));
    grid->selectAll();
    action(*grid, "copyAction")->trigger();
    // A cell with quotes is wrapped in quotes and its own are doubled, as in CSV. The rows come in
    // the grid's order, code 2 before code 1.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Код\tНайменование\tКол-во\tВитрина\tПоставщик\r\n"
                             "2\tКефир\t3\t\tРомашка\r\n"
                             "1\t\"Сыр \"\"Гауда\"\"; 45%\"\t2,5\tВ2\tРомашка\r\n"));
}

TEST_F(GridCommandsTest, CtrlCInThePriceListCopiesTheClickedRow)
{
    TForm10& prices = windows->form10();
    prices.fill(state->item(1));
    prices.show();
    QTableWidget* grid = &child<QTableWidget>(prices, "StringGrid1");
    // The click goes to the viewport, which takes the mouse events of an item view and whose
    // coordinates visualItemRect uses.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // One clicked cell copies its whole row, here from the second column and below from the first.
    // Unlike the goods list, this copy has no header line.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Опт\t100\r\n"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 0)).center());
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Розница\t120,5\r\n"));
    // Enter still closes the dialog through its "Ок".
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(prices.isVisible());
}

TEST_F(GridCommandsTest, ExportWritesTheWholeGridAsShown)
{
    // The name is chosen without an extension; the export must add it, which is why the file is
    // opened below with ".csv" appended.
    const QString file = path(QStringLiteral("товары"));
    ui.chooseSaveFile(file);
    action(child<QTableView>(main(), "StringGrid1"), "exportCsvAction")->trigger();
    EXPECT_EQ(
        ui.lastSaveFileName,
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("Товары.csv"));
    EXPECT_EQ(ui.lastSaveFilter, QStringLiteral("Файлы CSV (*.csv)"));
    QFile csv(file + QStringLiteral(".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark and separates fields with semicolons. That is
    // why 2,5 can stay bare.
    EXPECT_EQ(csv.readAll(),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Код;Найменование;Кол-во;Витрина;Поставщик\r\n"
                                                          "2;Кефир;3;;Ромашка\r\n"
                                                          "1;\"Сыр \"\"Гауда\"\"; 45%\";2,5;В2;Ромашка\r\n")
                                               .toUtf8());
}

TEST_F(GridCommandsTest, ExportOffersTheDocumentsFolderThenTheLastFolderOfThisRun)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty documents path would make the expected names below relative to the working folder,
    // so the test ends here instead.
    ASSERT_FALSE(documents.isEmpty());
    // An empty name stands for a save dialog that was cancelled; the proposed name is still
    // recorded.
    ui.chooseSaveFile(QString());
    action(child<QTableView>(windows->form12(), "StringGrid1"), "exportCsvAction")->trigger();
    EXPECT_EQ(ui.lastSaveFileName, QDir(documents).filePath("Отчеты. Остаток товара.csv"));

    // The folder is created so this export succeeds, in contrast to the folder "нет" used next,
    // which does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir("выгрузки"));
    ui.chooseSaveFile(path("выгрузки/товары.csv"));
    action(child<QTableView>(main(), "StringGrid1"), "exportCsvAction")->trigger();
    // Another grid, and a failed export: the folder chosen last is offered.
    ui.chooseSaveFile(path("нет/папки.csv"));
    action(child<QTableView>(windows->reorder(), "StringGrid1"), "exportCsvAction")->trigger();
    // The proposal is made before the user answers, so it shows the folder of the previous export,
    // made from another grid.
    EXPECT_EQ(ui.lastSaveFileName, path("выгрузки/Отчеты. Товары к заказу.csv"));
    ui.chooseSaveFile(QString());
    action(child<QTableView>(windows->form6(), "StringGrid1"), "exportCsvAction")->trigger();
    // The folder of the failed export is now proposed: choosing it is what counts, not whether the
    // file could be written.
    EXPECT_EQ(ui.lastSaveFileName, path("нет/Чек.csv"));
    // One message for four exports: the two cancelled ones and the successful one said nothing.
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Не удалось сохранить файл")});
}

TEST_F(GridCommandsTest, ExportedReorderListCountsEachItemOnceAndEndsWithItsTotal)
{
    // With 0 in stock and a minimum of 2, two are to be ordered at the purchase price of 3, so the
    // sum is 6. The name and the supplier begin with characters that a spreadsheet takes for a
    // formula.
    GoodsItem soap = goods(QStringLiteral("Молоко"), QStringLiteral("=1+1"), "0", "5", "4", "3");
    soap.MinStock = QStringLiteral("2");
    soap.Supplier = QStringLiteral("@Бета");
    // Stock below zero adds to the order: 1 - (-1) = 2 at 10 each is 20, and with the 6 above the
    // total is 26.
    GoodsItem kefir = goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "-1", "15", "12", "10");
    kefir.MinStock = QStringLiteral("1");
    kefir.Supplier = QStringLiteral("Ромашка");
    writeGoods({soap, kefir});
    // SetUp has already started the program with other goods, so the new file counts only after a
    // restart.
    restart();
    chooseCategory(QStringLiteral("Молоко"));
    ReorderWindow& reorder = windows->reorder();
    reorder.prepareOpening();
    child<QRadioButton>(reorder, "RadioButton1").click();
    const QString file = path(QStringLiteral("заказ.csv"));
    ui.chooseSaveFile(file);
    action(child<QTableView>(reorder, "StringGrid1"), "exportCsvAction")->trigger();
    // Texts beginning with = or @ get an apostrophe in front, while the quantity -1 stays a plain
    // number. A blank line separates the rows from the total.
    EXPECT_EQ(
        readFile(QStringLiteral("заказ.csv")),
        QByteArray("\xEF\xBB\xBF") +
            QStringLiteral("Поставщик;Код;Наименование;Адрес;Кол-во;Мин остаток;Заказать;Сумма;Примечание\r\n"
                           "'@Бета;1;'=1+1;;0;2;2;6;\r\n"
                           "Ромашка;2;Кефир;;-1;1;2;20;\r\n"
                           "\r\n"
                           "Итого к закупке: 26 грн.\r\n")
                .toUtf8());
}

TEST_F(GridCommandsTest, AnEmptyGridExportsOnlyItsHeader)
{
    // No report is loaded before the export, so the grid has columns but no rows, and nothing may
    // follow the header line.
    TForm8& report = windows->form8();
    const QString file = path(QStringLiteral("продажи.csv"));
    ui.chooseSaveFile(file);
    action(child<QTableView>(report, "StringGrid1"), "exportCsvAction")->trigger();
    EXPECT_EQ(readFile(QStringLiteral("продажи.csv")),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("Дата;Тип;Код;Наименование;Кол-во;Цена;Сумма;Зак;Приб.;Рент.\r\n").toUtf8());
}

TEST_F(GridCommandsTest, ExportCancelledWritesNothingAndAFailureIsSaid)
{
    ui.chooseSaveFile(QString());
    action(child<QTableView>(main(), "StringGrid1"), "exportCsvAction")->trigger();
    EXPECT_TRUE(ui.messages().isEmpty());
    // The folder "нет" does not exist, so the file cannot be created. Unlike the cancelled dialog
    // above, this must be told to the user.
    ui.chooseSaveFile(path(QStringLiteral("нет/папки.csv")));
    action(child<QTableView>(main(), "StringGrid1"), "exportCsvAction")->trigger();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Не удалось сохранить файл")});
}

TEST_F(GridCommandsTest, PrintedStockReportHasTitleRowsAndTotals)
{
    TForm12& report = windows->form12();
    report.OpenList_s();
    report.load_s();
    const QString pdf = path(QStringLiteral("остатки.pdf"));
    // The target is set before the action is triggered, so the print ends up in a file that can be
    // read back.
    ui.printToPdf(pdf);
    action(child<QTableView>(report, "StringGrid1"), "printAction")->trigger();
    const QString text = pdfText(pdf);
    // The totals come from the two goods of SetUp: 2.5 × 80 + 3 × 10 = 230 by purchase, and 2.5 ×
    // 120.5 + 3 × 15 = 346.25 by retail.
    for (const char* expected :
         {"Отчеты. Остаток товара", "Группа: Молоко", "Напечатано: 21.12.2024 09:05:07", "Найменование",
          "Кефир", "Сыр \"Гауда\"; 45%", "По закупке: 230.00 грн.", "По рознице: 346.25 грн."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(GridCommandsTest, PrintedReceiptHasItsTotalReceivedAndChange)
{
    // The receipt is put straight into the state, so the window must reload before it shows it.
    // The sums 241 and 15 make 256, and 300 received leaves 44 in change.
    state->Receipt = {{"1", "Сыр", "2", "120,5", "241"}, {"2", "Кефир", "1", "15", "15"}};
    TForm6& receipt = windows->form6();
    receipt.Reload();
    child<QLineEdit>(receipt, "Edit1").setText(QStringLiteral("300"));
    const QString pdf = path(QStringLiteral("чек.pdf"));
    ui.printToPdf(pdf);
    action(child<QTableView>(receipt, "StringGrid1"), "printAction")->trigger();
    const QString text = pdfText(pdf);
    for (const char* expected :
         {"Чек", "Сыр", "Кефир", "241", "Всего: 256", "С клиента получено 300", "Сдача 44"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST(GridPrintTest, ALongTableHasItsHeadersOnEveryPage)
{
    QTemporaryDir dir;
    tabletext::Table table{{"Код", "Наименование", "Сумма"}, {}};
    // The sums are 10, 20 and so on up to 5000, which add up to 10 × 500 × 501 / 2 = 1252500. That
    // total is handed over as a finished closing line.
    for (int r = 1; r <= 500; ++r)
        table.rows.push_back(
            {QString::number(r), QStringLiteral("Товар номер %1").arg(r), QString::number(r * 10)});
    const QString pdf = dir.filePath("long.pdf");
    printPdf(pdf, table, {QStringLiteral("Отчет"), {}, {QStringLiteral("Итого: 1252500")}});
    const int pages = pdfPages(pdf);
    // This also stops the test when the page count could not be read and came back as 0; otherwise
    // the loop over the pages would pass without checking one.
    ASSERT_GT(pages, 5);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(pdfText(pdf, page, page).contains(QStringLiteral("Наименование"))) << "page " << page;
    const QString text = pdfText(pdf);
    // The space after the number keeps row 1 from being found in the text of row 10 or 100.
    for (int r = 1; r <= 500; ++r)
        EXPECT_TRUE(text.contains(QStringLiteral("Товар номер %1 ").arg(r))) << r;
    EXPECT_TRUE(text.contains(QStringLiteral("Итого: 1252500")));
}

// Wide texts in every column of the reorder list: each column takes the width of its widest word, or the
// font gets smaller, so no header and no number is broken inside it.
TEST_F(GridCommandsTest, PrintedColumnsNeverBreakAWord)
{
    std::vector<GoodsItem> items;
    for (int i = 0; i < 3; ++i) {
        // The order is 99999 + 9999 = 109998 pieces. The expected sum is 109998 × 99999 =
        // 10999690002, from the whole part of the price. The third item has no number for a price
        // and adds nothing, so the total is twice that, 21999380004.
        GoodsItem g = goods(QStringLiteral("Молоко"), QStringLiteral("Сыр твёрдый выдержанный №%1").arg(i),
                            "-9999", "99999", "99999", i == 2 ? "дорого" : "99999,9");
        g.MinStock = QStringLiteral("99999");
        g.Supplier = QStringLiteral("Молокозавод Ромашка%1").arg(i);
        g.Showcase = QStringLiteral("Витрина у входа, полка 12");
        items.push_back(g);
    }
    writeGoods(items);
    restart();
    ReorderWindow& reorder = windows->reorder();
    reorder.prepareOpening();
    child<QRadioButton>(reorder, "RadioButton1").click();
    const QString pdf = path(QStringLiteral("заказ.pdf"));
    ui.printToPdf(pdf);
    action(child<QTableView>(reorder, "StringGrid1"), "printAction")->trigger();
    const QString text = pdfText(pdf);
    // Words are looked up one by one because a cell may wrap between words, as in "Мин остаток",
    // but not inside one.
    for (const char* word :
         {"Поставщик",   "Код",      "Наименование", "Адрес",      "Кол-во", "Мин",    "остаток",
          "Заказать",    "Сумма",    "Примечание",   "-9999",      "99999",  "109998", "10999690002",
          "21999380004", "Ромашка0", "Итого",        "поставщику", "Цена",   "закупки"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    // The variable holds a path to which the PDF is copied for a look at the pages. QFile::copy
    // does not overwrite, so an existing file there stays as it is.
    if (qEnvironmentVariableIsSet("SKLADIX_KEEP_PRINT"))
        QFile::copy(pdf, qEnvironmentVariable("SKLADIX_KEEP_PRINT"));
}

TEST(GridPrintTest, ATableTooWideForItsWordsGetsASmallerFont)
{
    QTemporaryDir dir;
    tabletext::Table table;
    for (int c = 1; c <= 14; ++c)
        table.headers << QStringLiteral("Показатель%1").arg(c);
    for (int r = 1; r <= 3; ++r) {
        QStringList cells;
        // Qt reads up to two digits in a place marker, so the markers here are %1 and %23, and
        // "45678,25" is plain text. Row 3, column 5 gives 3545678,25. The check below uses %13 in
        // the same way and builds the same text.
        for (int c = 1; c <= 14; ++c)
            cells << QStringLiteral("%1%2345678,25").arg(r).arg(c);
        table.rows.push_back(cells);
    }
    const QString pdf = dir.filePath("wide.pdf");
    printPdf(pdf, table, {QStringLiteral("Отчет"), {}, {}});
    const QString text = pdfText(pdf);
    for (int c = 1; c <= 14; ++c) {
        EXPECT_TRUE(text.contains(QStringLiteral("Показатель%1").arg(c))) << c << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("3%1345678,25").arg(c))) << c;
    }
}

// However the selection's ranges lie (out of order, overlapping, parts of rows), each selected row is
// copied once, in the grid's order; a model that is not one of ours is read through its indexes.
TEST(GridCopyTest, SelectedRowsAreEachRowOnceInOrder)
{
    StringGridModel ours({QStringLiteral("A"), QStringLiteral("B")});
    std::vector<QStringList> rows;
    rows.reserve(6);
    for (int r = 0; r < 6; ++r)
        rows.push_back({QString::number(r), QStringLiteral("б%1").arg(r)});
    ours.setRows(rows);
    // The foreign model holds the same headers and cells, so both ways of reading must give the
    // same table.
    QStandardItemModel foreign(6, 2);
    foreign.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
    for (int r = 0; r < 6; ++r) {
        // The model takes ownership of each item set into it.
        foreign.setItem(r, 0, new QStandardItem(rows[size_t(r)][0]));
        foreign.setItem(r, 1, new QStandardItem(rows[size_t(r)][1]));
    }
    for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{&ours, &foreign}) {
        QTableView view;
        view.setModel(model);
        // The ranges cover rows 4 to 5 whole, rows 1 to 2 in the second column and rows 2 to 4 in
        // the first. Rows 2 and 4 are hit twice, and rows 1 and 3 only in part.
        QItemSelection selection;
        selection.select(model->index(4, 0), model->index(5, 1));
        selection.select(model->index(1, 1), model->index(2, 1));
        selection.select(model->index(2, 0), model->index(4, 0));
        view.selectionModel()->select(selection, QItemSelectionModel::Select);
        const tabletext::Table t = gridcommands::selectedRows(view);
        EXPECT_EQ(t.headers, (QStringList{"A", "B"}));
        // Rows 1 to 5 are expected, each complete and once; row 0 is in none of the ranges.
        EXPECT_EQ(t.rows, (std::vector<QStringList>(rows.begin() + 1, rows.end())));
    }
}
