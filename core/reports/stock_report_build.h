#pragma once

#include "store/goods_item.h"
#include "store/goods_order.h"

#include <QStringList>
#include <vector>

// The stock report: the goods on hand with their value at purchase prices, and the totals of the
// listed stock at purchase and at retail prices.
namespace stockreport {

QStringList headers();

struct Report
{
    // The listed goods sorted by name; a row shows code, name, quantity, place and purchase amount.
    GoodsListing listing;
    QString purchaseText; // the totals in the fixed form, a blank and the currency
    QString retailText;

    // The texts of a listed row.
    QStringList row(size_t r) const;
    std::vector<QStringList> rows() const;
};

// The purchase amount column of a listed row.
QString amountText(const GoodsCells& cells);

// Goods 1 .. goodsCount - 1 of the table; with selectedGroupOnly only those of `category`. With the
// goods order of the table, the rows are taken in its order where it is ready. The goods count to the
// work in hand: stopped there, an empty report is returned (work::stopped() says so).
Report build(const std::vector<GoodsItem>& goodsTable, qint32 goodsCount, bool selectedGroupOnly,
             const QString& category, const QString& currency, GoodsOrder* order = nullptr);

} // namespace stockreport
