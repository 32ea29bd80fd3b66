/*
 * Tests the stock-taking window, where counted quantities are set against the stock and the
 * differences are posted. The main test follows one count through closing the window, a sale made
 * meanwhile, reopening, posting and printing; the count survives the closing, while a posted one
 * gives way to a new count at the next showing. openCount() runs its handler while the window is
 * open, and row() returns a whole grid row, so the expected lists show how the columns depend on
 * one another.
 */
#include "barcodes/barcode_commands.h"
#include "common/string_grid.h"
#include "reports/stock_report_model.h"
#include "stock/stock_taking_window.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

namespace {

// Cheese (1), bread (2) and milk (3) of "Молоко", potatoes (4) of "Овощи".
class StockTakingWindowTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}, {0, QStringLiteral("Овощи")}});
        writeGoods({goods("Молоко", "Сыр", "10", "20", "15", "9"),
                    goods("Молоко", "Хлеб", "4", "20", "15", "5"),
                    goods("Молоко", "Молоко", "0", "20", "15", "30"),
                    goods("Овощи", "Картофель", "20", "8", "6", "4")});
        start();
    }
    StockTakingWindow& window() const { return windows->stockTaking(); }
    QStringList row(int r) const
    {
        // Row numbers include the heading row, so the first goods are at r = 1. Model rows used
        // for selecting start at 0.
        const auto& model = gridModel<StringGridModel>(window(), "CountGrid");
        QStringList out;
        for (int c = 0; c < model.columnCount(); ++c)
            out << model.cell(r, c);
        return out;
    }
    int rows() const { return gridModel<StringGridModel>(window(), "CountGrid").gridRowCount() - 1; }
    // Enter after the code adds one piece to what is counted, so three scans of the bread make 3.
    // A goods code works as well as a barcode.
    void scan(const QString& code)
    {
        type(child<QLineEdit>(window(), "ScanEdit"), code);
        pressEnter(child<QLineEdit>(window(), "ScanEdit"));
    }
    // Unlike scan(), this sets the counted quantity outright.
    void setCounted(const QString& code, const QString& qty)
    {
        type(child<QLineEdit>(window(), "ScanEdit"), code);
        type(child<QLineEdit>(window(), "CountedEdit"), qty);
        click(window(), "SetButton");
    }
    QStringList totals() const
    {
        return {child<QLabel>(window(), "DifferencesValue").text(),
                child<QLabel>(window(), "PurchaseValue").text(),
                child<QLabel>(window(), "RetailValue").text()};
    }
    void openCount(const std::function<void(QDialog&)>& inWindow)
    {
        ui.whileModal(inWindow);
        child<QAction>(main(), "StockTakingAction").trigger();
    }
    // "Продать" on a row of the main list and the receipt committed.
    void sell(int gridRow, const QString& qty)
    {
        clickRow(gridRow);
        // One click on BitBtn3 leads through two dialogs, the quantity and then the receipt, so
        // both handlers are queued first and in that order.
        ui.whileModal([qty](QDialog& d) {
            child<QLineEdit>(d, "Edit1").setText(qty);
            click(d, "BitBtn1");
        });
        ui.whileModal([](QDialog& d) { click(d, "BitBtn1"); });
        click(main(), "BitBtn3");
    }
    // The stock report of all groups: name, quantity and purchase amount of each row, then the totals.
    QStringList stockReport()
    {
        QStringList out;
        ui.whileModal([&](QDialog& d) {
            // RadioButton1 switches the report to all groups; this is why potatoes appear although
            // the main list shows another category.
            click(d, "RadioButton1");
            const auto& model = gridModel<StockReportModel>(d, "StringGrid1");
            for (int r = 1; r < model.gridRowCount(); ++r)
                out << model.cell(r, 1) + u' ' + model.cell(r, 2) + u' ' + model.cell(r, 4);
            out << child<QLabel>(d, "Label1").text().trimmed() << child<QLabel>(d, "Label2").text().trimmed();
        });
        child<QAction>(main(), "N6").trigger();
        return out;
    }
};

} // namespace

TEST_F(StockTakingWindowTest, TheMainMenuHasStockTakingBesideReceivingAndReturn)
{
    QStringList texts;
    for (const QAction* entry : main().menuBar()->actions().value(1)->menu()->actions())
        texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    const qsizetype receiving = texts.indexOf(QStringLiteral("Приход товара"));
    // indexOf gives -1 for a missing entry, which cannot be greater than the other index, so a
    // missing "Приход товара" fails here and mid() is not reached.
    ASSERT_GT(receiving, texts.indexOf(QStringLiteral("Выход")));
    EXPECT_EQ(texts.mid(receiving, 3), (QStringList{"Приход товара", "Возврат", "Инвентаризация"}));
}

TEST_F(StockTakingWindowTest, PostsACountOfACategoryWithTwoDifferencesAndASaleDuringIt)
{
    chooseCategory(QStringLiteral("Молоко"));
    const QStringList before = stockReport();
    // At purchase prices 20 × 4 + 0 + 10 × 9 + 4 × 5 = 190, at retail 20 × 8 + 14 × 20 = 440.
    EXPECT_EQ(before, (QStringList{"Картофель 20 80", "Молоко 0 0", "Сыр 10 90", "Хлеб 4 20", "190.00 грн.",
                                   "440.00 грн."}));

    openCount([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Инвентаризация"));
        EXPECT_EQ(rows(), 4);
        auto& categories = child<QComboBox>(d, "CategoryBox");
        EXPECT_EQ(categories.itemText(0), QStringLiteral("Все товары"));
        // Nothing is counted yet, so the category changes without a question and potatoes leave
        // the grid.
        categories.setCurrentIndex(categories.findText(QStringLiteral("Молоко")));
        ASSERT_EQ(rows(), 3);
        // Three scans of the bread's barcode, cheese typed, milk chosen in the list and typed.
        ASSERT_EQ(barcodes::attach(*state, 2, "4006381333931"), std::nullopt);
        for (int n = 0; n < 3; ++n)
            scan("4006381333931");
        setCounted("1", "9");
        scan("4");
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Товар «4» не входит в инвентаризацию")});
        // Row 2 of the view is the third goods, milk. With no code typed, the quantity goes to the
        // selected row. A counted 0 is a result of its own, unlike the empty cell of goods not yet
        // counted.
        child<QTableView>(d, "CountGrid").selectRow(2);
        type(child<QLineEdit>(d, "CountedEdit"), "0");
        click(d, "SetButton");
        // Cheese: 9 counted against 10 is -1, worth -9 at purchase and -20 at retail, and posting
        // would leave 9.
        EXPECT_EQ(row(1), (QStringList{"1", "Сыр", "10", "10", "9", "0", "-1", "-9", "-20", "9"}));
        EXPECT_EQ(row(2), (QStringList{"2", "Хлеб", "4", "4", "3", "0", "-1", "-5", "-20", "3"}));
        EXPECT_EQ(row(3), (QStringList{"3", "Молоко", "0", "0", "0", "0", "0", "0", "0", "0"}));
    });
    // Two cheeses sold while the count is open: they left after it was counted.
    sell(2, "2");
    openCount([&](QDialog& d) {
        EXPECT_EQ(child<QComboBox>(d, "CategoryBox").currentText(), QStringLiteral("Молоко"));
        // The sale lowers the present stock to 8 but not the 10 the count is compared with, so the
        // difference stays -1. The 2 sold come off the result: 9 - 2 = 7, the same as 8 - 1.
        EXPECT_EQ(row(1), (QStringList{"1", "Сыр", "8", "10", "9", "2", "-1", "-9", "-20", "7"}));
        // Milk was counted with no difference and is left out of the 2. The sums are -9 - 5 = -14
        // and -20 - 20 = -40.
        EXPECT_EQ(totals(), (QStringList{"Расхождений: 2", "Разница в закупочных ценах: -14 грн.",
                                         "Разница в розничных ценах: -40 грн."}));
        click(d, "PostButton");
        EXPECT_EQ(ui.messages().last(),
                  QStringLiteral("Инвентаризация проведена, изменены остатки товаров: 2"));
        EXPECT_FALSE(child<QPushButton>(d, "PostButton").isEnabled());
        // The posted count stays shown as it was posted, to be printed.
        EXPECT_EQ(row(1), (QStringList{"1", "Сыр", "8", "10", "9", "2", "-1", "-9", "-20", "7"}));
        ui.printToPdf(dir.filePath("count.pdf"));
        click(d, "PrintButton");
    });
    EXPECT_TRUE(QFile::exists(path("count.pdf")));

    EXPECT_EQ(goodsColumn(2), (QStringList{"0", "7", "3"}));
    const QStringList after = stockReport();
    // 80 + 7 × 9 + 3 × 5 = 158 and 160 + 10 × 20 = 360. The potatoes, outside the counted
    // category, are unchanged.
    EXPECT_EQ(after, (QStringList{"Картофель 20 80", "Молоко 0 0", "Сыр 7 63", "Хлеб 3 15", "158.00 грн.",
                                  "360.00 грн."}));
    // A new showing begins a new count.
    openCount([&](QDialog& d) {
        EXPECT_TRUE(child<QPushButton>(d, "PostButton").isEnabled());
        EXPECT_EQ(row(1).value(4), QString());
    });
    ui.verifyAllUsed();
}

TEST_F(StockTakingWindowTest, ACountedCategoryGivesWayOnlyWhenTheUserAgrees)
{
    openCount([&](QDialog& d) {
        scan("4");
        auto& categories = child<QComboBox>(d, "CategoryBox");
        ui.answer(false);
        categories.setCurrentIndex(categories.findText(QStringLiteral("Овощи")));
        // After a refusal the box itself must go back to the first entry, or it would name a
        // category other than the one in the grid.
        EXPECT_EQ(categories.currentIndex(), 0);
        EXPECT_EQ(row(4).value(4), "1");
        ui.answer(true);
        categories.setCurrentIndex(categories.findText(QStringLiteral("Овощи")));
        // Agreement drops the count: the potatoes are now row 1 and have no counted quantity,
        // though 1 was scanned before.
        ASSERT_EQ(rows(), 1);
        EXPECT_EQ(row(1).value(4), QString());
    });
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              QStringList(2, QStringLiteral("Начатая инвентаризация будет удалена. Продолжить?")));
    ui.verifyAllUsed();
}
