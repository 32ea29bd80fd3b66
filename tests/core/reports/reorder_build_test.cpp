/*
 * Checks the list of goods to order: which goods are listed, how they are grouped by supplier, and
 * the subtotals and grand total. A case names its goods; table() gives them codes, reorder::build
 * makes the report, and its rows are compared as texts with the expected ones. The expected
 * subtotal rows are told by their caption, so the flags from subtotalRows() are checked against
 * the same table of rows.
 */
#include "reports/reorder_build.h"
#include "support/data_folder_test.h"
#include "support/qt_print.h"

namespace {

// An item with the texts the reorder list reads; the code is its index in the table.
GoodsItem item(const QString& name, const QString& qty, const QString& minStock, const QString& supplier,
               const QString& purchase = QStringLiteral("2,5"),
               const QString& category = QStringLiteral("Молоко"))
{
    // The "9" and "8" are prices the report must not use. The value comes from the purchase price:
    // 3 to order at the default "2,5" makes "7,5".
    GoodsItem g = goods(category, name, qty, QStringLiteral("9"), QStringLiteral("8"), purchase);
    g.MinStock = minStock;
    g.Supplier = supplier;
    g.Showcase = QStringLiteral("В1");
    return g;
}

std::vector<GoodsItem> table(std::vector<GoodsItem> items)
{
    // Slot 0 holds an empty item, so that real goods start at code 1 and a code is also the index
    // in the table.
    std::vector<GoodsItem> t{GoodsItem{}};
    for (GoodsItem& g : items) {
        // The size is taken before the item is added, so it is the index the item is about to get.
        g.Code = QString::number(t.size());
        t.push_back(std::move(g));
    }
    return t;
}

// One run of the report: the goods in code order, starting at 1, and what must come out. A row has
// nine cells: supplier, code, name, showcase, quantity, minimum stock, amount to order, its value,
// and the reason a figure is missing.
struct ReorderCase
{
    const char* name;
    std::vector<GoodsItem> goods;
    // When true, only goods of the category "Молоко" are listed, since the test passes that name
    // as the group.
    bool selectedGroupOnly;
    std::vector<QStringList> rows;
    QString totalText;
};

void PrintTo(const ReorderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReorderBuildTest : public testing::TestWithParam<ReorderCase>
{
};

} // namespace

TEST_P(ReorderBuildTest, ListsWhatToOrderBySupplier)
{
    const ReorderCase& c = GetParam();
    const std::vector<GoodsItem> goodsTable = table(c.goods);
    const reorder::Report report = reorder::build(goodsTable, qint32(goodsTable.size()), c.selectedGroupOnly,
                                                  QStringLiteral("Молоко"), QStringLiteral("грн."));
    EXPECT_EQ(report.rows(), c.rows);
    EXPECT_EQ(report.totalText, c.totalText);
    const std::vector<bool> subtotal = report.subtotalRows();
    // A failed comparison of the rows above does not end the test, so the sizes must agree before
    // the loop indexes both.
    ASSERT_EQ(subtotal.size(), c.rows.size());
    for (size_t r = 0; r < c.rows.size(); ++r)
        EXPECT_EQ(subtotal[r], c.rows[r][2] == QStringLiteral("Итого по поставщику")) << r;
}

// Goods are listed when the quantity is at or below the minimum, by supplier and then by name.
// With 2 in stock, a minimum of 5 and a price of 2,5, the amount is 3 and the value 7,5; at 5 of 5
// the row stays with an amount of 0. A supplier of spaces counts as none and goes to the last
// group: subtotals of 1, 20, 4 and 8 make "33 грн.". Goods whose quantity or minimum is no number
// come with a reason and bring no subtotal row, but an empty minimum beside an unreadable quantity
// keeps the item out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReorderBuildTest,
    testing::Values(
        ReorderCase{"AtAndBelowListedAboveNot",
                    {item("Кефир", "5", "5", "Ромашка"), item("Айран", "2", "5", "Ромашка"),
                     item("Творог", "6", "5", "Ромашка")},
                    false,
                    {{"Ромашка", "2", "Айран", "В1", "2", "5", "3", "7,5", ""},
                     {"Ромашка", "1", "Кефир", "В1", "5", "5", "0", "0", ""},
                     {"Ромашка", "", "Итого по поставщику", "", "", "", "", "7,5", ""}},
                    "7,5 грн."},
        ReorderCase{"SuppliersInCollationOrderEmptyLast",
                    {item("Хлеб", "0", "2", ""), item("Сыр", "1", "3", "ёлка", "10"),
                     item("Мед", "0", "1", "Яблонька", "4"), item("Соль", "0", "1", "Альфа", "1"),
                     item("Квас", "0", "1", "   ", "3")},
                    false,
                    {{"Альфа", "4", "Соль", "В1", "0", "1", "1", "1", ""},
                     {"Альфа", "", "Итого по поставщику", "", "", "", "", "1", ""},
                     {"ёлка", "2", "Сыр", "В1", "1", "3", "2", "20", ""},
                     {"ёлка", "", "Итого по поставщику", "", "", "", "", "20", ""},
                     {"Яблонька", "3", "Мед", "В1", "0", "1", "1", "4", ""},
                     {"Яблонька", "", "Итого по поставщику", "", "", "", "", "4", ""},
                     {"Без поставщика", "5", "Квас", "В1", "0", "1", "1", "3", ""},
                     {"Без поставщика", "1", "Хлеб", "В1", "0", "2", "2", "5", ""},
                     {"Без поставщика", "", "Итого по поставщику", "", "", "", "", "8", ""}},
                    "33 грн."},
        ReorderCase{"NoNumbersListedApartWithTheReason",
                    {item("Кефир", "много", "5", "Ромашка"), item("Айран", "1", "пять", ""),
                     item("Творог", "много", "", "Ромашка")},
                    false,
                    {{"Ромашка", "1", "Кефир", "В1", "много", "5", "", "", "Остаток не число"},
                     {"Без поставщика", "2", "Айран", "В1", "1", "пять", "", "", "Мин остаток не число"}},
                    "0 грн."},
        // The amount to order needs no price: only the value is missing, and the total leaves it out.
        ReorderCase{"APriceThatIsNoNumberStillShowsTheAmountToOrder",
                    {item("Сметана", "1", "5", "Ромашка", "дорого"), item("Кефир", "0", "2", "Ромашка", "3"),
                     item("Творог", "0", "1", "Ромашка", "")},
                    false,
                    {{"Ромашка", "2", "Кефир", "В1", "0", "2", "2", "6", ""},
                     {"Ромашка", "1", "Сметана", "В1", "1", "5", "4", "", "Цена закупки не число"},
                     {"Ромашка", "3", "Творог", "В1", "0", "1", "1", "", "Цена закупки не число"},
                     {"Ромашка", "", "Итого по поставщику", "", "", "", "", "6", ""}},
                    "6 грн."},
        ReorderCase{
            "DeletedGoodsLeftOut",
            {item("Кефир", "0", "5", "Ромашка", "1", "_del"), item("Айран", "-2", "1", "Ромашка", "1")},
            false,
            {{"Ромашка", "2", "Айран", "В1", "-2", "1", "3", "3", ""},
             {"Ромашка", "", "Итого по поставщику", "", "", "", "", "3", ""}},
            "3 грн."},
        ReorderCase{"NeverANegativeAmount",
                    {item("Кефир", "-3", "-3", "Ромашка"), item("Айран", "0,5", "1,5", "Ромашка", "3")},
                    false,
                    {{"Ромашка", "2", "Айран", "В1", "0,5", "1,5", "1", "3", ""},
                     {"Ромашка", "1", "Кефир", "В1", "-3", "-3", "0", "0", ""},
                     {"Ромашка", "", "Итого по поставщику", "", "", "", "", "3", ""}},
                    "3 грн."},
        ReorderCase{
            "ChosenCategoryOnly",
            {item("Кефир", "0", "5", "Ромашка", "1"), item("Батон", "0", "5", "Хлебзавод", "1", "Хлеб")},
            true,
            {{"Ромашка", "1", "Кефир", "В1", "0", "5", "5", "5", ""},
             {"Ромашка", "", "Итого по поставщику", "", "", "", "", "5", ""}},
            "5 грн."},
        ReorderCase{
            "AllCategories",
            {item("Кефир", "0", "5", "Ромашка", "1"), item("Батон", "0", "5", "Хлебзавод", "1", "Хлеб")},
            false,
            {{"Ромашка", "1", "Кефир", "В1", "0", "5", "5", "5", ""},
             {"Ромашка", "", "Итого по поставщику", "", "", "", "", "5", ""},
             {"Хлебзавод", "2", "Батон", "В1", "0", "5", "5", "5", ""},
             {"Хлебзавод", "", "Итого по поставщику", "", "", "", "", "5", ""}},
            "10 грн."}));
