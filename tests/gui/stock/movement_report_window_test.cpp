/*
 * Checks the goods movement report against a small log of sales and a stock edit made through the
 * program's own commands, not written by hand. The window is then opened from the menu and its
 * grid read column by column, first as it opens and then for a wider range and one item. The
 * expected rows rest on the test clock standing at 21.12.2024 09:05:07, which decides what counts
 * as today.
 */
#include "catalog/goods_commands.h"
#include "common/string_grid.h"
#include "sales/receipt_commit.h"
#include "stock/movement_report_window.h"
#include "support/app_test.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

namespace {

class MovementReportWindowTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}});
        writeGoods({goods("Молоко", "Сыр", "10", "12,5", "11", "9"), goods("Молоко", "Хлеб", "4")});
        start();
    }
    MovementReportWindow& report() const { return windows->movements(); }
    QStringList column(int c) const
    {
        // Row 0 is the header, so reading starts at 1. A report with no movements still has one
        // blank row, which comes out as a single empty string.
        const auto& model = gridModel<StringGridModel>(report(), "Grid");
        QStringList out;
        for (int r = 1; r < model.gridRowCount(); ++r)
            out << model.cell(r, c);
        return out;
    }
    void open(const std::function<void()>& inside)
    {
        // Set before the trigger, since the checks have to run while the modal window is open.
        ui.whileModal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Движение товара"));
            inside();
        });
        child<QAction>(main(), "MovementsAction").trigger();
        ui.verifyAllUsed();
    }
};

} // namespace

TEST_F(MovementReportWindowTest, IsTheLastEntryOfTheReportsAfterASeparator)
{
    const QList<QAction*> entries = main().menuBar()->actions().value(0)->menu()->actions();
    // Keeps the index size() - 2 below from going under zero.
    ASSERT_GE(entries.size(), 2);
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
    EXPECT_EQ(entries.last()->text(), QStringLiteral("Движение товара"));
}

TEST_F(MovementReportWindowTest, ListsTheSalesAndEditsOfTheRangeAndOfOneItem)
{
    // Yesterday a sale of 2 cheese; today 1 bread sold and the cheese's stock typed anew.
    state->Receipt = {{"1", "Сыр", "2", "12,5", "25"}};
    receipt::commit(*state, "20.12.2024", "18:00:00");
    state->Receipt = {{"2", "Хлеб", "1", "10", "10"}};
    receipt::commit(*state, "21.12.2024", "09:00:00");
    // A changed copy is handed over, so the table still holds the old stock when the edit is made.
    // Cheese stands at 10 - 2 = 8 by now, and typing 20 makes a change of 12.
    GoodsItem cheese = state->GoodsTable[1];
    cheese.Qty = "20";
    goodscommands::editGoods(*state, 1, cheese, clock.now());

    open([&] {
        // The window opens on today alone, so yesterday's cheese sale is missing: bread goes 4 - 1
        // = 3 and cheese 8 + 12 = 20, which gives 12 in and 1 out.
        EXPECT_EQ(column(2), (QStringList{"продажа", "правка"}));
        EXPECT_EQ(column(4), (QStringList{"Хлеб", "Сыр"}));
        EXPECT_EQ(column(5), (QStringList{"-1", "12"}));
        EXPECT_EQ(column(6), (QStringList{"4", "8"}));
        EXPECT_EQ(column(7), (QStringList{"3", "20"}));
        EXPECT_EQ(child<QLabel>(report(), "InValue").text(), "12");
        EXPECT_EQ(child<QLabel>(report(), "OutValue").text(), "1");

        // From the 20th and for code 1 alone, the bread sale drops out and the cheese sale comes
        // in, so the goods out change from 1 to 2.
        child<QDateEdit>(report(), "DateFrom").setDate(QDate(2024, 12, 20));
        child<QRadioButton>(report(), "OneItem").click();
        type(child<QLineEdit>(report(), "CodeEdit"), "1");
        click(report(), "BuildButton");
        EXPECT_EQ(column(0), (QStringList{"20.12.2024", "21.12.2024"}));
        EXPECT_EQ(column(1), (QStringList{"18:00:00", "09:05:07"}));
        EXPECT_EQ(column(5), (QStringList{"-2", "12"}));
        EXPECT_EQ(column(9), (QStringList{"1", ""}));
        EXPECT_EQ(child<QLabel>(report(), "OutValue").text(), "2");
    });
}

TEST_F(MovementReportWindowTest, WithoutAnyMovementListsNothing)
{
    open([&] {
        EXPECT_EQ(column(0), QStringList{""});
        EXPECT_EQ(child<QLabel>(report(), "InValue").text(), "0");
    });
}
