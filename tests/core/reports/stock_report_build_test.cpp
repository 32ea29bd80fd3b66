/*
 * Checks the stock report: which goods are listed and in what order, the amount shown for a row,
 * and the purchase and retail totals. Short cases compare whole rows; the larger tables are
 * compared with a plain loop or a plain sort written out in the test. A GoodsOrder can be passed
 * to the build, and the results must be the same with and without it. The last tests cover a table
 * of some 40000 goods, where the order of adding shows in the totals, and a build that is stopped
 * half-way.
 */
#include "reports/stock_report_build.h"
#include "store/goods_order.h"
#include "store/grid_sort.h"
#include "store/numbers.h"
#include "store/work_progress.h"
#include "support/data_folder_test.h"
#include "support/qt_print.h"
#include "support/stopping_watcher.h"

#include <algorithm>

namespace {

// An item with the texts the stock report reads; the code is its index in the table.
GoodsItem stock(const QString& category, const QString& name, const QString& qty, const QString& purchase,
                const QString& retail, const QString& showcase = QStringLiteral("В1"))
{
    // The retail and purchase prices matter here; the "0" between them must leave no trace in the
    // report.
    GoodsItem item = goods(category, name, qty, retail, QStringLiteral("0"), purchase);
    item.Showcase = showcase;
    return item;
}

std::vector<GoodsItem> table(std::vector<GoodsItem> items)
{
    // The empty item in slot 0 makes codes start at 1 and lets a code serve as the index in the
    // table.
    std::vector<GoodsItem> t{GoodsItem{}};
    for (GoodsItem& item : items) {
        item.Code = QString::number(t.size());
        t.push_back(std::move(item));
    }
    return t;
}

// Goods in code order and the report they must give. A row is code, name, quantity, showcase and
// the amount at the purchase price.
struct StockCase
{
    const char* name;
    std::vector<GoodsItem> goods;
    bool selectedGroupOnly;
    std::vector<QStringList> rows;
    // Totals have two decimals after a point and are padded to ten characters, unlike the amounts
    // in the rows, which use a comma and no padding.
    QString purchaseText;
    QString retailText;
};

void PrintTo(const StockCase& c, std::ostream* os)
{
    *os << c.name;
}

class StockReportBuildTest : public testing::TestWithParam<StockCase>
{
};

const QString Milk = QStringLiteral("Молоко");

} // namespace

TEST_P(StockReportBuildTest, ListsTheStockAndTotalsIt)
{
    const StockCase& c = GetParam();
    const auto goodsTable = table(c.goods);
    GoodsOrder order;
    // The same goods are listed without a goods order and with one, and must come out alike. The
    // cast is needed because a bare nullptr and a pointer in one braced list have no common type
    // for the loop.
    for (GoodsOrder* goodsOrder : {static_cast<GoodsOrder*>(nullptr), &order}) {
        const auto report = stockreport::build(goodsTable, qint32(goodsTable.size()), c.selectedGroupOnly,
                                               Milk, QStringLiteral("грн."), goodsOrder);
        EXPECT_EQ(report.rows(), c.rows);
        EXPECT_EQ(report.purchaseText, c.purchaseText);
        EXPECT_EQ(report.retailText, c.retailText);
    }
}

// An item with a retail price that is no number is not listed, yet its purchase amount counts: 3 ×
// 10 + 1 × 2 = 32, while the retail total has only the 3 of the other item. Without a purchase
// price or a quantity an item counts in neither total. A quantity of -2 takes away: 30 − 20 = 10
// and 45 − 30 = 15. With all groups, goods marked "_del" are left out: 1 + 2 × 3 = 7 and 2 + 2 × 4
// = 10. A chosen group must match to the letter, so "молоко" is not "Молоко".
INSTANTIATE_TEST_SUITE_P(
    Cases, StockReportBuildTest,
    testing::Values(StockCase{"EmptyTable", {}, true, {}, "      0.00 грн.", "      0.00 грн."},
                    StockCase{"OneItem",
                              {stock(Milk, "Сыр", "3", "10", "15")},
                              true,
                              {{"1", "Сыр", "3", "В1", "30"}},
                              "     30.00 грн.",
                              "     45.00 грн."},
                    StockCase{"FractionInTheColumnPointInTheTotal",
                              {stock(Milk, "Сыр", "1", "12,5", "20")},
                              true,
                              {{"1", "Сыр", "1", "В1", "12,5"}},
                              "     12.50 грн.",
                              "     20.00 грн."},
                    StockCase{"NegativeQuantityLowersBothTotals",
                              {stock(Milk, "Сыр", "3", "10", "15"), stock(Milk, "Кефир", "-2", "10", "15")},
                              true,
                              {{"2", "Кефир", "-2", "В1", "-20"}, {"1", "Сыр", "3", "В1", "30"}},
                              "     10.00 грн.",
                              "     15.00 грн."},
                    StockCase{"RetailPriceNoNumberKeepsThePurchaseAmount",
                              {stock(Milk, "Сыр", "3", "10", "нет"), stock(Milk, "Кефир", "1", "2", "3")},
                              true,
                              {{"2", "Кефир", "1", "В1", "2"}},
                              "     32.00 грн.",
                              "      3.00 грн."},
                    StockCase{"PurchasePriceOrQuantityNoNumberCountsNothing",
                              {stock(Milk, "Сыр", "3", "", "15"), stock(Milk, "Кефир", "много", "2", "3")},
                              true,
                              {},
                              "      0.00 грн.",
                              "      0.00 грн."},
                    StockCase{"SelectedGroupExactlyWithoutSubcategories",
                              {stock(Milk, "Сыр", "1", "1", "1"), stock("Сыры", "Бри", "1", "1", "1"),
                               stock("молоко", "Айран", "1", "1", "1")},
                              true,
                              {{"1", "Сыр", "1", "В1", "1"}},
                              "      1.00 грн.",
                              "      1.00 грн."},
                    StockCase{"AllGroupsSkipsDeletedGoods",
                              {stock(Milk, "Сыр", "1", "1", "2"), stock("_del", "Старое", "5", "5", "5"),
                               stock("Хлеб", "Батон", "2", "3", "4")},
                              false,
                              {{"3", "Батон", "2", "В1", "6"}, {"1", "Сыр", "1", "В1", "1"}},
                              "      7.00 грн.",
                              "     10.00 грн."},
                    StockCase{"OrderedByNameNotByCode",
                              {stock(Milk, "Яблоко", "1", "1", "1"), stock(Milk, "арбуз", "1", "1", "1"),
                               stock(Milk, "Груша", "1", "1", "1")},
                              true,
                              {{"2", "арбуз", "1", "В1", "1"},
                               {"3", "Груша", "1", "В1", "1"},
                               {"1", "Яблоко", "1", "В1", "1"}},
                              "      3.00 грн.",
                              "      3.00 грн."}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(StockReportGoodsCountTest, OnlyCodesBelowTheGoodsCountAreWalked)
{
    const auto goodsTable = table({stock(Milk, "Сыр", "1", "1", "1"), stock(Milk, "Кефир", "1", "1", "1")});
    // The table has three slots, but a count of 2 leaves only code 1 to walk, so the second item
    // is neither listed nor counted.
    const auto report = stockreport::build(goodsTable, 2, false, QString(), QStringLiteral("$"));
    ASSERT_EQ(report.listing.size(), 1u);
    EXPECT_EQ(report.rows()[0][1], QStringLiteral("Сыр"));
    EXPECT_EQ(report.purchaseText, QStringLiteral("      1.00 $"));
}

// Rows whose texts are equal up to the last cell are ordered by it: the supplier in the goods list, the
// amount here, so the goods list's order does not hold for them.
TEST(StockReportOrderTest, RowsOrderedByTheirAmountWhereTheGoodsListsOrderDiffers)
{
    std::vector<GoodsItem> goodsTable =
        table({stock(Milk, "Сыр", "1", "20", "30"), stock(Milk, "Сыр", "1", "10", "30"),
               stock(Milk, "Кефир", "2", "5", "6")});
    // The suppliers put item 1 before item 2 in the goods list, while the amounts, 20 and 10, put
    // item 2 first in the report.
    goodsTable[1].Supplier = QStringLiteral("А");
    goodsTable[2].Supplier = QStringLiteral("Б");
    // With different codes the two rows would differ before their last cell, and the amount would
    // not decide.
    goodsTable[2].Code = goodsTable[1].Code; // a damaged file may hold a code twice
    GoodsOrder order;
    // Taking the order here proves that the goods list really has 1 before 2, and passes build an
    // object that has already been used for this table.
    const auto listOrder = order.codes(goodsTable, 4, &Milk, [](const GoodsItem&) { return true; });
    ASSERT_TRUE(listOrder);
    EXPECT_EQ(*listOrder, (std::vector<qint32>{3, 1, 2}));

    const auto report = stockreport::build(goodsTable, 4, false, QString(), QStringLiteral("$"), &order);
    // Both rows of "Сыр" show code 1; the one with 10 is item 2 and comes first.
    EXPECT_EQ(report.rows(), (std::vector<QStringList>{{"3", "Кефир", "2", "В1", "10"},
                                                       {"1", "Сыр", "1", "В1", "10"},
                                                       {"1", "Сыр", "1", "В1", "20"}}));
}

TEST(StockReportOrderTest, ManyGoodsAreListedAsTheSortListsThem)
{
    std::vector<GoodsItem> items;
    // Names that are equal but for case or for ё and е, an empty one, and one that only adds a
    // sign: close neighbours on which two ways of sorting could part.
    static const char* names[] = {"Сыр", "сыр", "Молоко", "Ёрш", "Ерш", "", "Сыр@"};
    // The table goes 500 past BackgroundSize, so it is larger than that limit whatever its value.
    for (int c = 1; c <= int(GoodsOrder::BackgroundSize) + 500; ++c) {
        // Unsigned multiplication wraps round, which scatters the values and yet gives the same
        // table on each run.
        const unsigned h = unsigned(c) * 2654435761u;
        // Seven names, five quantities, four prices and three showcases over so many goods make
        // many rows equal in several cells, so the later cells have to settle the order.
        items.push_back(stock(c % 3 ? Milk : QStringLiteral("Хлеб"), QString::fromUtf8(names[h % 7]),
                              QString::number(h % 5), QString::number((h >> 8) % 4), "3",
                              QStringLiteral("В%1").arg((h >> 12) % 3)));
    }
    const auto goodsTable = table(items);
    const qint32 count = qint32(goodsTable.size());
    // What SortStringGrid makes of the listed rows taken in code order.
    const auto sortedRows = [&](bool selectedGroupOnly) {
        std::vector<QStringList> rows;
        for (qint32 c = 1; c < count; ++c) {
            const GoodsItem& item = goodsTable[size_t(c)];
            // The made goods have no deleted ones among them, so the category is the only thing to
            // filter by.
            if (selectedGroupOnly && item.Category != Milk)
                continue;
            // The texts were made from numbers above, so both conversions can be used without a
            // check.
            const double amount = *numbers::parseNumber(item.PurchasePrice) * *numbers::parseNumber(item.Qty);
            rows.push_back({item.Code, item.Name, item.Qty, item.Showcase, numbers::general(amount)});
        }
        // Column 1 is the name, the column the report is ordered by.
        SortStringGrid(rows, 1);
        return rows;
    };
    const std::vector<QStringList> sorted = sortedRows(true);
    // The same rows are expected from four builds: without an order, with a fresh one, with the
    // same one after wait(), and with it once more for all groups. An order used for one group
    // must not spoil the listing of another request.
    EXPECT_EQ(stockreport::build(goodsTable, count, true, Milk, QStringLiteral("$")).rows(), sorted);
    GoodsOrder order;
    EXPECT_EQ(stockreport::build(goodsTable, count, true, Milk, QStringLiteral("$"), &order).rows(), sorted);
    order.wait();
    EXPECT_EQ(stockreport::build(goodsTable, count, true, Milk, QStringLiteral("$"), &order).rows(), sorted);
    EXPECT_EQ(stockreport::build(goodsTable, count, false, Milk, QStringLiteral("$"), &order).rows(),
              sortedRows(false));
}

// A long table, counted on several threads: the totals are those of one loop in code order to the last
// digit, and the same goods are listed; items without numbers, deleted ones and other groups' are left out as
// in a short table.
TEST(StockReportLongTableTest, TotalsAndListingAreThoseOfOneLoopInCodeOrder)
{
    std::vector<GoodsItem> items;
    constexpr int Count = 40000 + 13;
    for (int c = 1; c <= Count; ++c) {
        const unsigned h = unsigned(c) * 2654435761u;
        // 1e16 first and -1e16 last: one loop loses every half between them, sums of parts do not.
        const QString price = c == 1       ? QStringLiteral("1e16")
                              : c == Count ? QStringLiteral("-1e16")
                                           : QStringLiteral("0,5");
        // Items 1 and 40013 both fall in the "Молоко" group, so the two large amounts are present
        // with and without the group filter.
        GoodsItem item =
            stock(c % 5 ? Milk : QStringLiteral("Хлеб"), QStringLiteral("Товар %1").arg(h % 97),
                  c == 1 || c == Count ? QStringLiteral("1") : QString::number(1 + h % 3), price, price);
        // The first and last items are sent to the default branch: were one of them damaged, the
        // large amounts would no longer cancel. Of the rest, about four in 23 get one fault each.
        switch (c == 1 || c == Count ? 4 : h % 23) {
        case 0:
            item.PurchasePrice = QStringLiteral("нет");
            break;
        case 1:
            item.Qty = QString();
            break;
        case 2:
            // This fault keeps the item out of the listing but not out of the purchase total.
            item.RetailPrice = QStringLiteral("x");
            break;
        case 3:
            item.Category = GoodsItem::DeletedMark;
            break;
        default:
            break;
        }
        items.push_back(item);
    }
    const auto goodsTable = table(items);
    const qint32 count = qint32(goodsTable.size());
    // The expected figures are worked out anew for both settings of the filter.
    for (const bool selectedGroupOnly : {false, true}) {
        double purchase = 0;
        double retail = 0;
        std::vector<qint32> listed;
        for (qint32 c = 1; c < count; ++c) {
            const GoodsItem& item = goodsTable[size_t(c)];
            if ((selectedGroupOnly && item.Category != Milk) || item.Category == GoodsItem::DeletedMark)
                continue;
            const auto p = numbers::parseNumber(item.PurchasePrice);
            const auto q = numbers::parseNumber(item.Qty);
            if (!p || !q)
                continue;
            // Added before the retail price is read, so an item with a bad retail price still
            // counts here.
            purchase += *p * *q;
            if (const auto r = numbers::parseNumber(item.RetailPrice)) {
                retail += *r * *q;
                listed.push_back(c);
            }
        }
        const auto report =
            stockreport::build(goodsTable, count, selectedGroupOnly, Milk, QStringLiteral("$"));
        // Compared as the user sees them, to two decimals, so a difference smaller than that does
        // not show.
        EXPECT_EQ(report.purchaseText, numbers::fixed2(purchase) + QStringLiteral(" $")) << selectedGroupOnly;
        EXPECT_EQ(report.retailText, numbers::fixed2(retail) + QStringLiteral(" $")) << selectedGroupOnly;
        std::vector<qint32> codes;
        for (const QStringList& row : report.rows())
            codes.push_back(row[0].toInt());
        // The report is in name order, while listed was filled in rising code order, so the codes
        // are sorted before the two are compared.
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, listed) << selectedGroupOnly;
    }
}

// Asked to stop part-way, the build gives no report.
TEST(StockReportLongTableTest, StoppedGivesNoReport)
{
    // Equal goods with good numbers: nothing but the stop can keep them out of the report.
    std::vector<GoodsItem> items(60000, stock(Milk, "Сыр", "1", "2", "3"));
    const auto goodsTable = table(items);
    StoppingWatcher watcher(2);
    // The build is not handed the watcher as an argument. The tally, made from it beforehand and
    // alive until the test ends, is what joins the two.
    const work::Tally tally(watcher, 0);
    const auto report = stockreport::build(goodsTable, qint32(goodsTable.size()), false, Milk, "$");
    EXPECT_TRUE(work::stopped());
    // A stopped build must not pass off part of the goods as the whole. Even an empty table gives
    // a total of "0.00", so an empty text is distinct from a finished report.
    EXPECT_TRUE(report.listing.entries.empty());
    EXPECT_TRUE(report.purchaseText.isEmpty());
    // Guards the call of back() below, which needs at least one entry.
    ASSERT_FALSE(watcher.reports.empty());
    // The last count reported is short of the 60000 goods, which shows that the build broke off
    // and did not merely drop its result at the end.
    EXPECT_LT(watcher.reports.back().first, 60000);
}
