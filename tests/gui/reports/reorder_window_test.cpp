/*
 * Checks the report of goods to order: its place in the menu, its rows for one category and for
 * all of them, and the look of its subtotals. Four goods with chosen stocks and minimum stocks are
 * written before the application starts, so the expected amounts can be worked out by hand. The
 * report is opened through its menu action, and the checks run while it is modal, in steps handed
 * over before the action is triggered.
 */
#include "common/string_grid.h"
#include "reports/reorder_window.h"
#include "support/app_test.h"
#include "support/qt_print.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

GoodsItem reorderItem(const QString& category, const QString& name, const QString& qty,
                      const QString& minStock, const QString& supplier, const QString& purchase)
{
    // The two other prices are the same for all the goods, so differences in the sums come from
    // the purchase price and the amount to order.
    GoodsItem g = goods(category, name, qty, QStringLiteral("20"), QStringLiteral("15"), purchase);
    g.MinStock = minStock;
    g.Supplier = supplier;
    return g;
}

class ReorderWindowTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}, {0, QStringLiteral("Хлеб")}});
        // What is missing up to the minimum is ordered at the purchase price: Кефир 10 - 2 = 8 for
        // 32, Батон 6 - 0 = 6 for 15, Сыр 3 - 1 = 2 for 60. Ряженка has 12 against a minimum of 10
        // and must not be listed.
        writeGoods({
            reorderItem(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "2", "10",
                        QStringLiteral("Ромашка"), "4"),
            reorderItem(QStringLiteral("Молоко"), QStringLiteral("Ряженка"), "12", "10",
                        QStringLiteral("Ромашка"), "5"),
            reorderItem(QStringLiteral("Хлеб"), QStringLiteral("Батон"), "0", "6",
                        QStringLiteral("Хлебзавод"), "2,5"),
            reorderItem(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "1", "3", QString(), "30"),
        });
        start();
    }

    ReorderWindow& report() const { return windows->reorder(); }
    QStringList column(int c) const
    {
        QStringList out;
        // Row 0 of the grid holds the headings, so the texts are taken from row 1 on.
        for (int r = 1; r < gridModel<StringGridModel>(report(), "StringGrid1").gridRowCount(); ++r)
            out << gridModel<StringGridModel>(report(), "StringGrid1").cell(r, c);
        return out;
    }
};

} // namespace

TEST_F(ReorderWindowTest, ReportsMenuKeepsItsEntriesAndEndsWithTheNewOnes)
{
    QMenu* reports = main().menuBar()->actions().value(0)->menu();
    ASSERT_NE(reports, nullptr);
    QStringList texts;
    QStringList enabled;
    for (QAction* a : reports->actions()) {
        // A separator is written as "-" so that its place in the menu is compared along with the
        // entries.
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        enabled << (a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    }
    EXPECT_EQ(texts, (QStringList{"Отчет по продаже", "Отчет по остаткам на складе", "Отчет по зарплате",
                                  "Рейтинг товаров", "Чеки", "-", "Товары к заказу", "График продаж", "-",
                                  "Движение товара"}));
    // Positions 5 and 8 are the separators. Their enabled state is left out, which is why the list
    // is compared in three pieces.
    EXPECT_EQ(enabled.mid(0, 5), (QStringList{"on", "on", "off", "off", "off"}));
    EXPECT_EQ(enabled.mid(6, 2), (QStringList{"on", "on"}));
    EXPECT_EQ(enabled.mid(9), QStringList{"on"});
}

TEST_F(ReorderWindowTest, OpensOnTheChosenCategoryAndListsAllGroupsBySupplier)
{
    // Chosen in the main window before the report opens; the report has to start with this
    // category without a click in its own tree.
    chooseCategory(QStringLiteral("Молоко"));
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Отчеты. Товары к заказу"));
        EXPECT_EQ(column(2), (QStringList{"Кефир", "Итого по поставщику", "Сыр", "Итого по поставщику"}));
        EXPECT_EQ(column(0), (QStringList{"Ромашка", "Ромашка", "Без поставщика", "Без поставщика"}));
        // The subtotal rows leave the amount empty but, as column 7 shows further down, carry the
        // sum.
        EXPECT_EQ(column(6), (QStringList{"8", "", "2", ""}));
        // Only the dairy goods count here: 32 + 60 = 92.
        EXPECT_EQ(child<QLabel>(report(), "Label1").text(), QStringLiteral("92 грн."));

        // Switches from the chosen category to all groups, with the rows rebuilt by the click
        // itself.
        child<QRadioButton>(report(), "RadioButton1").click();
        EXPECT_FALSE(child<QTreeWidget>(report(), "TreeView1").isEnabled());
        // Goods without a supplier are gathered under a name of their own, after the named
        // suppliers.
        EXPECT_EQ(column(0), (QStringList{"Ромашка", "Ромашка", "Хлебзавод", "Хлебзавод", "Без поставщика",
                                          "Без поставщика"}));
        EXPECT_EQ(column(7), (QStringList{"32", "32", "15", "15", "60", "60"}));
        // The bread joins in: 32 + 15 + 60 = 107. The subtotals are not added a second time.
        EXPECT_EQ(child<QLabel>(report(), "Label1").text(), QStringLiteral("107 грн."));
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    child<QAction>(main(), "N19").trigger();
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(ReorderWindowTest, SupplierTotalsStandOutFromTheGoods)
{
    chooseCategory(QStringLiteral("Молоко"));
    ui.whileModal([&](QDialog&) {
        // Read through the view's own model, whose rows start with the first goods; the heading is
        // not among them, unlike in column().
        const QAbstractItemModel& model = *child<QTableView>(report(), "StringGrid1").model();
        ASSERT_EQ(column(2), (QStringList{"Кефир", "Итого по поставщику", "Сыр", "Итого по поставщику"}));
        for (int row = 0; row < model.rowCount(); ++row) {
            // Each supplier has one listed goods in this category, so goods and subtotals
            // alternate and the odd rows are the subtotals. A second goods for a supplier would
            // break this rule.
            const bool subtotal = row % 2 == 1;
            for (int c = 0; c < model.columnCount(); ++c) {
                const QVariant font = model.index(row, c).data(Qt::FontRole);
                // A cell that gives no font at all counts as not bold, so goods rows may leave the
                // role unset.
                EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), subtotal) << row << ' ' << c;
            }
        }
    });
    child<QAction>(main(), "N19").trigger();
}
