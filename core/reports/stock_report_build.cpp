#include "reports/stock_report_build.h"

#include "store/numbers.h"
#include "store/stock_amount.h"
#include "store/work_blocks.h"

#include <algorithm>
#include <vector>

namespace stockreport {

namespace {

// What an item adds to the report's totals.
enum class Counted : char {
    Nothing,
    Purchase, // its purchase amount only
    Listed,   // both amounts, and it is listed
};

} // namespace

QStringList headers()
{
    return {QStringLiteral("Код"), QStringLiteral("Найменование"), QStringLiteral("Кол-во"),
            QStringLiteral("Адрес"), QStringLiteral("Сумма")};
}

QString amountText(const GoodsCells& cells)
{
    const auto amount = stockAmount(cells[5], cells[2]);
    return amount ? numbers::general(*amount) : QString();
}

QStringList Report::row(size_t r) const
{
    const GoodsCells& cells = listing.row(r);
    return {cells[0], cells[1], cells[2], cells[3], amountText(cells)};
}

std::vector<QStringList> Report::rows() const
{
    std::vector<QStringList> out;
    out.reserve(listing.size());
    for (size_t r = 0; r < listing.size(); ++r)
        out.push_back(row(r));
    return out;
}

Report build(const std::vector<GoodsItem>& goodsTable, qint32 goodsCount, bool selectedGroupOnly,
             const QString& category, const QString& currency, GoodsOrder* order)
{
    Report report;
    // Goods 1 .. items.
    const qint64 items = std::max<qint64>(0, std::min<qint64>(goodsCount, qint64(goodsTable.size())) - 1);
    const size_t end = size_t(items) + 1;
    // Each item's amounts are found on several threads, then summed in code order, so that the totals
    // are those of one loop to the last digit.
    std::vector<Counted> counted(end, Counted::Nothing);
    std::vector<double> purchase(end);
    std::vector<double> retail(end);
    const bool whole = work::inBlocks(items, 4096, 8, [&](qint64 begin, qint64 stop) {
        for (size_t c = size_t(begin) + 1; c <= size_t(stop); ++c) {
            const GoodsItem& item = goodsTable[c];
            if ((selectedGroupOnly && item.Category != category) || item.Category == GoodsItem::DeletedMark)
                continue;
            const auto purchasePrice = numbers::parseNumber(item.PurchasePrice);
            const auto qty = purchasePrice ? numbers::parseNumber(item.Qty) : std::nullopt;
            if (!qty)
                continue;
            // The amount the row shows is made the same way when painted (amountText).
            purchase[c] = *purchasePrice * *qty;
            counted[c] = Counted::Purchase;
            // An item whose retail price is not a number is not listed, but its purchase amount stays
            // counted.
            const auto retailPrice = numbers::parseNumber(item.RetailPrice);
            if (!retailPrice)
                continue;
            retail[c] = *retailPrice * *qty;
            counted[c] = Counted::Listed;
        }
    });
    if (!whole)
        return {};
    double purchaseTotal = 0;
    double retailTotal = 0;
    for (size_t c = 1; c < end; ++c) {
        if (counted[c] != Counted::Nothing)
            purchaseTotal += purchase[c];
        if (counted[c] == Counted::Listed)
            retailTotal += retail[c];
    }
    const auto keep = [&](const GoodsItem& item) {
        const size_t c = size_t(&item - goodsTable.data());
        return c < counted.size() && counted[c] == Counted::Listed;
    };
    report.listing = order ? listing(*order, GoodsOrder::StockReport, goodsTable, goodsCount,
                                     selectedGroupOnly ? &category : nullptr, keep)
                           : sortedListing(GoodsOrder::StockReport, goodsTable, goodsCount, keep);
    report.purchaseText = numbers::fixed2(purchaseTotal) + u' ' + currency;
    report.retailText = numbers::fixed2(retailTotal) + u' ' + currency;
    return report;
}

} // namespace stockreport
