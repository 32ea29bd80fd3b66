#pragma once

#include "store/goods_item.h"
#include "store/movement.h"

#include <QDate>
#include <QStringList>
#include <vector>

// The movement report: the logged changes of the stock of one item or of all over a date range.
namespace movementreport {

QStringList headers();

struct Query
{
    QDate from;
    QDate to;
    QString code; // empty for every item
};

struct Report
{
    std::vector<QStringList> rows; // in the order logged
    qint64 in = 0;                 // the sum of the rises of stock listed
    qint64 out = 0;                // the sum of the falls, as a positive number
};

// The name of each row comes from the goods table as it is now.
Report build(const std::vector<Movement>& log, const std::vector<GoodsItem>& goodsTable, qint32 goodsCount,
             const Query& query);

} // namespace movementreport
