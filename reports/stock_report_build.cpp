#include "reports/stock_report_build.h"

#include "catalog/grid_sort.h"
#include "store/numbers.h"

namespace stockreport {

QStringList headers()
{
    return {QStringLiteral("Код"), QStringLiteral("Найменование"), QStringLiteral("Кол-во"),
            QStringLiteral("Адрес"), QStringLiteral("Сумма")};
}

Report build(const std::vector<GoodsItem>& goodsTable, qint32 goodsCount, bool selectedGroupOnly,
             const QString& category, const QString& currency)
{
    Report report;
    double purchaseTotal = 0;
    double retailTotal = 0;
    for (qint32 c = 1; c < goodsCount && size_t(c) < goodsTable.size(); ++c) {
        const GoodsItem& item = goodsTable[size_t(c)];
        if (selectedGroupOnly && item.Category != category)
            continue;
        if (item.Category == GoodsItem::DeletedMark)
            continue;
        const auto purchasePrice = numbers::parseNumber(item.PurchasePrice);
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
    }
    SortStringGrid(report.rows, 1);
    report.purchaseText = numbers::fixed2(purchaseTotal) + u' ' + currency;
    report.retailText = numbers::fixed2(retailTotal) + u' ' + currency;
    return report;
}

} // namespace stockreport
