/*
 * Checks that goods sold earlier can be given back through the return dialog, and that stock,
 * revenue and profit follow. The fixture sells cheese and bread before the test starts, so the
 * dialog has sales to show. The tests find a sale, click its row, change the quantity and return
 * it, then compare the sales report with the one taken before.
 */
#include "common/string_grid.h"
#include "sales/receipt_commit.h"
#include "stock/return_dialog.h"
#include "support/app_test.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

class ReturnDialogTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}});
        writeGoods(
            {goods("Молоко", "Сыр", "10", "12,5", "11", "9"), goods("Молоко", "Хлеб", "4", "10", "8", "5")});
        start();
        // Sold this morning: 3 cheese and 2 bread.
        state->Receipt = {{"1", "Сыр", "3", "12,5", "37,5"}, {"2", "Хлеб", "2", "10", "20"}};
        receipt::commit(*state, "21.12.2024", "08:00:00");
        main().Load();
    }
    ReturnDialog& dialog() const { return windows->returns(); }
    void clickSale(int gridRow) const
    {
        auto& grid = child<QTableView>(dialog(), "SalesGrid");
        // Grid rows count the heading as row 0, while the view's model starts at the first sale,
        // hence the 1 taken off.
        const QModelIndex index = grid.model()->index(gridRow - 1, 2);
        ASSERT_TRUE(index.isValid());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
    QStringList column(int c) const
    {
        const auto& model = gridModel<StringGridModel>(dialog(), "SalesGrid");
        QStringList out;
        for (int r = 1; r < model.gridRowCount(); ++r)
            out << model.cell(r, c);
        return out;
    }
    // The sales report of today: its profit and revenue texts.
    QStringList salesTotals()
    {
        QStringList totals;
        // The handler must be queued before N5 is triggered; totals is filled while the report is
        // open.
        ui.whileModal([&](QDialog& d) {
            click(d, "BitBtn1");
            totals << child<QLabel>(d, "Label3").text() << child<QLabel>(d, "Label6").text();
        });
        child<QAction>(main(), "N5").trigger();
        return totals;
    }
};

} // namespace

TEST_F(ReturnDialogTest, ReturnsPartOfASaleAndTheReportsShowIt)
{
    // Profit is 3 × (12,5 - 9) + 2 × (10 - 5) = 20,5, and revenue is 37,5 + 20 = 57,5.
    EXPECT_EQ(salesTotals(), (QStringList{"20,5 грн.", "57,5 грн."}));
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Возврат"));
        EXPECT_EQ(child<QDateEdit>(d, "SaleDate").date(), QDate(2024, 12, 21));
        EXPECT_EQ(column(2), (QStringList{"Сыр", "Хлеб"}));
        type(child<QLineEdit>(d, "GoodsEdit"), "сыр");
        click(d, "FindButton");
        EXPECT_EQ(column(2), QStringList{"Сыр"});
        clickSale(1);
        EXPECT_EQ(child<QLineEdit>(d, "QtyEdit").text(), "3");
        EXPECT_EQ(child<QLineEdit>(d, "MoneyEdit").text(), "37,5");
        // Choosing the sale filled in the whole quantity, so the field is emptied before 2 is
        // typed. The money follows the quantity: 2 × 12,5 = 25.
        child<QLineEdit>(d, "QtyEdit").clear();
        type(child<QLineEdit>(d, "QtyEdit"), "2");
        EXPECT_EQ(child<QLineEdit>(d, "MoneyEdit").text(), "25");
        click(d, "ReturnButton");
        EXPECT_EQ(ui.messages().value(0),
                  QStringLiteral("Возврат оформлен: Сыр, 2 шт., вернуть покупателю 25 грн."));
        EXPECT_EQ(column(6), QStringList{"2"});

        // No more than the one left can follow.
        clickSale(1);
        // The quantity offered is what can still be returned, 3 - 2 = 1. Asking for 2 is refused
        // with an error, and the stock checked below shows that nothing more came back.
        EXPECT_EQ(child<QLineEdit>(d, "QtyEdit").text(), "1");
        child<QLineEdit>(d, "QtyEdit").clear();
        type(child<QLineEdit>(d, "QtyEdit"), "2");
        click(d, "ReturnButton");
        EXPECT_EQ(ui.errors(), QStringList{QStringLiteral(
                                   "Нельзя вернуть больше, чем продано: продано 3, уже возвращено 2")});
    });
    child<QAction>(main(), "ReturnAction").trigger();
    ui.verifyAllUsed();

    // The stock went up by 2 in the list; the revenue went down by the 25 given back, the profit by
    // what the two had earned: 25 less their purchase of 18.
    chooseCategory(QStringLiteral("Молоко"));
    // Cheese is 10 - 3 + 2 = 9; bread stays at 4 - 2 = 2.
    EXPECT_EQ(goodsColumn(2), (QStringList{"9", "2"}));
    EXPECT_EQ(salesTotals(), (QStringList{"13,5 грн.", "32,5 грн."}));
}

TEST_F(ReturnDialogTest, ReturnWithoutAChosenSaleSaysSo)
{
    ui.whileModal([&](QDialog& d) { click(d, "ReturnButton"); });
    child<QAction>(main(), "ReturnAction").trigger();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Выберите продажу в списке")});
}
