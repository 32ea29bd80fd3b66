#include "reports/stock_report_build.h"

#include "store/numbers.h"
#include "store/stock_amount.h"
#include "store/work_progress.h"

namespace stockreport {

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
    std::vector<bool> listed(goodsTable.size(), false);
    double purchaseTotal = 0;
    double retailTotal = 0;
    // The totals are summed in code order.
    work::expect(goodsCount - 1);
    for (qint32 c = 1; c < goodsCount && size_t(c) < goodsTable.size(); ++c) {
        if (!work::record(c - 1))
            return {};
        const GoodsItem& item = goodsTable[size_t(c)];
        if (selectedGroupOnly && item.Category != category)
            continue;
        if (item.Category == GoodsItem::DeletedMark)
            continue;
        const auto purchasePrice = numbers::parseNumber(item.PurchasePrice);
        const auto qty = purchasePrice ? numbers::parseNumber(item.Qty) : std::nullopt;
        if (!qty)
            continue;
        // The amount the row shows is made the same way when painted (amountText).
        purchaseTotal += *purchasePrice * *qty;
        // An item whose retail price is not a number is not listed, but its purchase amount stays counted.
        const auto retailPrice = numbers::parseNumber(item.RetailPrice);
        if (!retailPrice)
            continue;
        retailTotal += *retailPrice * *qty;
        listed[size_t(c)] = true;
    }
    const auto keep = [&](const GoodsItem& item) { return listed[size_t(&item - goodsTable.data())]; };
    report.listing = order ? listing(*order, GoodsOrder::StockReport, goodsTable, goodsCount,
                                     selectedGroupOnly ? &category : nullptr, keep)
                           : sortedListing(GoodsOrder::StockReport, goodsTable, goodsCount, keep);
    report.purchaseText = numbers::fixed2(purchaseTotal) + u' ' + currency;
    report.retailText = numbers::fixed2(retailTotal) + u' ' + currency;
    return report;
}

} // namespace stockreport
