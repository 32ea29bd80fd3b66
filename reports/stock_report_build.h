#pragma once

#include "store/goods_item.h"

class GoodsOrder;

#include <QStringList>
#include <vector>

// The stock report: the goods on hand with their value at purchase prices, and the totals of the
// listed stock at purchase and at retail prices.
namespace stockreport {

QStringList headers();

struct Report
{
    std::vector<QStringList> rows; // code, name, quantity, place, purchase amount; sorted by name
    QString purchaseText;          // the totals in the fixed form, a blank and the currency
    QString retailText;
};

// Goods 1 .. goodsCount - 1 of the table; with selectedGroupOnly only those of `category`. With the
// goods order of the table, the rows are taken in that order where it is ready and gives the sort's.
Report build(const std::vector<GoodsItem>& goodsTable, qint32 goodsCount, bool selectedGroupOnly,
             const QString& category, const QString& currency, GoodsOrder* order = nullptr);

} // namespace stockreport
