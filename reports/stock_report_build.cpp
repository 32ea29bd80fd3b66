/*
 * Makes the stock report in one pass over the goods table, which picks the items, adds up the
 * totals and forms the rows, and then puts the rows in name order. The goods list's order is tried
 * first, and the rows are sorted afresh when it is absent or does not pass the check. rowCodes
 * runs beside the rows and holds each row's index in the table, which ties the two orders
 * together.
 */
#include "reports/stock_report_build.h"

#include "catalog/goods_order.h"
#include "catalog/grid_sort.h"
#include "store/numbers.h"

namespace stockreport {

namespace {

constexpr int NameColumn = 1;

// The rows listed in the goods list's order, when it is ready and sorts these rows as SortStringGrid
// would: the rows' last cell is not the goods list's, so every neighbouring pair is checked.
bool takeGoodsOrder(std::vector<QStringList>& rows, const std::vector<qint32>& rowCodes,
                    const std::vector<GoodsItem>& goodsTable, qint32 goodsCount, GoodsOrder& order)
{
    // Table index to row number, -1 for goods not listed: with rowCodes {2, 5}, rowOf[2] is 0 and
    // rowOf[5] is 1.
    std::vector<qint32> rowOf(goodsTable.size(), -1);
    for (size_t r = 0; r < rowCodes.size(); ++r)
        rowOf[size_t(rowCodes[r])] = qint32(r);
    // The filter finds an item's index from its address, so it must be given elements of
    // goodsTable itself, not copies.
    const auto codes = order.codes(goodsTable, goodsCount, [&](const GoodsItem& item) {
        return rowOf[size_t(&item - goodsTable.data())] >= 0;
    });
    if (!codes || codes->size() != rows.size())
        return false;
    const QCollator collator = gridCollator();
    QString before;
    QString text;
    for (size_t p = 0; p < codes->size(); ++p) {
        makeSortText(text, rows[size_t(rowOf[size_t((*codes)[p])])], NameColumn);
        if (p > 0) {
            // Rows that compare equal must stand in ascending table index, the order in which
            // build made them.
            const int cmp = collator.compare(before, text);
            if (cmp > 0 || (cmp == 0 && (*codes)[p - 1] > (*codes)[p]))
                return false;
        }
        std::swap(before, text);
    }
    std::vector<QStringList> sorted(rows.size());
    // Rows are moved from only after the whole order has passed, so a false return leaves them
    // intact for the sort.
    for (size_t p = 0; p < codes->size(); ++p)
        sorted[p] = std::move(rows[size_t(rowOf[size_t((*codes)[p])])]);
    rows = std::move(sorted);
    return true;
}

} // namespace

QStringList headers()
{
    return {QStringLiteral("Код"), QStringLiteral("Найменование"), QStringLiteral("Кол-во"),
            QStringLiteral("Адрес"), QStringLiteral("Сумма")};
}

Report build(const std::vector<GoodsItem>& goodsTable, qint32 goodsCount, bool selectedGroupOnly,
             const QString& category, const QString& currency, GoodsOrder* order)
{
    Report report;
    std::vector<qint32> rowCodes;
    double purchaseTotal = 0;
    double retailTotal = 0;
    // Index 0 is never listed, and the second bound holds when goodsCount exceeds the table's
    // size.
    for (qint32 c = 1; c < goodsCount && size_t(c) < goodsTable.size(); ++c) {
        const GoodsItem& item = goodsTable[size_t(c)];
        if (selectedGroupOnly && item.Category != category)
            continue;
        if (item.Category == GoodsItem::DeletedMark)
            continue;
        const auto purchasePrice = numbers::parseNumber(item.PurchasePrice);
        // The quantity is parsed only after a valid purchase price, so the one test below covers
        // both.
        const auto qty = purchasePrice ? numbers::parseNumber(item.Qty) : std::nullopt;
        if (!qty)
            continue;
        const double purchase = *purchasePrice * *qty;
        purchaseTotal += purchase;
        // An item whose retail price is no number is not listed, but its purchase amount stays counted.
        const auto retailPrice = numbers::parseNumber(item.RetailPrice);
        if (!retailPrice)
            continue;
        retailTotal += *retailPrice * *qty;
        report.rows.push_back({item.Code, item.Name, item.Qty, item.Showcase, numbers::general(purchase)});
        rowCodes.push_back(c);
    }
    if (!order || !takeGoodsOrder(report.rows, rowCodes, goodsTable, goodsCount, *order))
        SortStringGrid(report.rows, NameColumn);
    report.purchaseText = numbers::fixed2(purchaseTotal) + u' ' + currency;
    report.retailText = numbers::fixed2(retailTotal) + u' ' + currency;
    return report;
}

} // namespace stockreport
