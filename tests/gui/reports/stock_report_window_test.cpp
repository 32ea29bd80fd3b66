/*
 * Drives the stock report dialog against a small goods file and checks its rows, its totals and
 * the category it shares with the main window. Most tests open it through menu action N6, with
 * their checks handed to ui.whileModal beforehand; one calls the form's own loading methods
 * instead. The chosen category travels both ways through state->CurrentCategory: the report opens
 * on it, and a node picked in the report sets it for the main window.
 */
#include "common/string_grid.h"
#include "reports/stock_report_model.h"
#include "reports/stock_report_window.h"
#include "support/app_test.h"
#include "support/qt_print.h"

#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

class StockReportWindowTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The number is the depth in the tree, so Сыры lies under Молоко and only two nodes are at
        // the top.
        writeTree({{0, QStringLiteral("Молоко")}, {1, QStringLiteral("Сыры")}, {0, QStringLiteral("Хлеб")}});
        // Codes 1 to 5.
        writeGoods({
            goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "3", "15", "12", "10"),
            goods(QStringLiteral("Сыры"), QStringLiteral("Бри"), "1", "40", "35", "30"),
            goods(QStringLiteral("Хлеб"), QStringLiteral("Батон"), "2", "4", "3", "2,5"),
            goods(QStringLiteral("_del"), QStringLiteral("Старое"), "9", "9", "9", "9"),
            goods(QStringLiteral("Молоко"), QStringLiteral("Айран"), "1", "8", "7", "6"),
        });
        start();
    }

    TForm12& report() const { return windows->form12(); }
    // Row 0 is the header. A report without goods still has one blank row, which comes back as a
    // single empty string.
    QStringList names() const
    {
        QStringList out;
        for (int r = 1; r < gridModel<StockReportModel>(report(), "StringGrid1").gridRowCount(); ++r)
            out << gridModel<StockReportModel>(report(), "StringGrid1").cell(r, 1);
        return out;
    }
    // Searches recursively, since Сыры is a child node; gives null when no node has this text.
    QTreeWidgetItem* node(const QString& text) const
    {
        return child<QTreeWidget>(report(), "TreeView1")
            .findItems(text, Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    }
};

} // namespace

TEST_F(StockReportWindowTest, OpensOnTheCategoryChosenInTheMainWindow)
{
    chooseCategory(QStringLiteral("Молоко"));
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Отчеты. Остаток товара"));
        EXPECT_EQ(child<QTreeWidget>(report(), "TreeView1").topLevelItemCount(), 2);
        EXPECT_EQ(names(), (QStringList{"Айран", "Кефир"}));
        // Quantity times the last price: 3 * 10 for Кефир. Label1 adds 1 * 6 for Айран to make 36;
        // Label2 uses the first price, 3 * 15 + 1 * 8 = 53.
        EXPECT_EQ(gridModel<StockReportModel>(report(), "StringGrid1").cell(2, 4), QStringLiteral("30"));
        EXPECT_EQ(child<QLabel>(report(), "Label1").text(), QStringLiteral("     36.00 грн."));
        EXPECT_EQ(child<QLabel>(report(), "Label2").text(), QStringLiteral("     53.00 грн."));
        // Opening alone chooses no node.
        EXPECT_EQ(state->CurrentCategory, QStringLiteral("Молоко"));
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    child<QAction>(main(), "N6").trigger();
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(StockReportWindowTest, FiltersFillAfreshAndAllGroupsSkipsDeletedGoods)
{
    report().OpenList_s();
    report().load_s();
    EXPECT_EQ(names(), QStringList{QString()}); // no category chosen yet
    EXPECT_EQ(child<QLabel>(report(), "Label1").text(), QStringLiteral("      0.00 грн."));

    child<QRadioButton>(report(), "RadioButton1").click();
    EXPECT_FALSE(child<QTreeWidget>(report(), "TreeView1").isEnabled());
    EXPECT_EQ(names(), (QStringList{"Айран", "Батон", "Бри", "Кефир"}));
    // 36 for Молоко, 30 for Бри and 2 * 2,5 for Батон; the goods marked _del would have added 81.
    EXPECT_EQ(child<QLabel>(report(), "Label1").text(), QStringLiteral("     71.00 грн."));

    child<QRadioButton>(report(), "RadioButton2").click();
    EXPECT_TRUE(child<QTreeWidget>(report(), "TreeView1").isEnabled());
    child<QTreeWidget>(report(), "TreeView1").setCurrentItem(node(QStringLiteral("Молоко")));
    EXPECT_EQ(names(), (QStringList{"Айран", "Кефир"})); // not the subcategory's goods
}

TEST_F(StockReportWindowTest, ANodeChosenHereBecomesTheProgramsCategory)
{
    chooseCategory(QStringLiteral("Хлеб"));
    const QStringList mainList = goodsColumn(1);
    ui.whileModal([&](QDialog&) {
        child<QTreeWidget>(report(), "TreeView1").setCurrentItem(node(QStringLiteral("Сыры")));
        EXPECT_EQ(names(), QStringList{"Бри"});
    });
    child<QAction>(main(), "N6").trigger();
    EXPECT_EQ(state->CurrentCategory, QStringLiteral("Сыры"));
    // The main window shows that category as chosen: its tree and its list follow at once.
    ASSERT_NE(child<QTreeWidget>(main(), "TreeView1").currentItem(), nullptr);
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").currentItem()->text(0), QStringLiteral("Сыры"));
    // The former node must not stay selected beside the new one.
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").selectedItems().size(), 1);
    EXPECT_NE(goodsColumn(1), mainList);
    EXPECT_EQ(goodsColumn(1), QStringList{"Бри"});
    EXPECT_EQ(state->SelectedRow, 1);
}

TEST_F(StockReportWindowTest, EachOpeningReflectsTheGoodsTableAsItStands)
{
    chooseCategory(QStringLiteral("Хлеб"));
    ui.whileModal([&](QDialog&) { EXPECT_EQ(names(), QStringList{"Батон"}); });
    child<QAction>(main(), "N6").trigger();
    // Code 3 is Батон. Only the table in memory changes here, not the file, so 10 * 2,5 = 25 shows
    // that the second opening reads the table afresh.
    state->item(3).Qty = QStringLiteral("10");
    ui.whileModal([&](QDialog&) {
        EXPECT_EQ(gridModel<StockReportModel>(report(), "StringGrid1").cell(1, 4), QStringLiteral("25"));
    });
    child<QAction>(main(), "N6").trigger();
}
