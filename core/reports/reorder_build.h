#pragma once

#include "store/goods_item.h"

#include <QStringList>
#include <optional>
#include <vector>

// What to reorder: the goods whose stock is at or below their minimum, grouped by supplier, with the
// amount to order up to the minimum and its purchase value.
namespace reorder {

QStringList headers();

struct Line
{
    QString code, name, place, qty, minStock;
    double toOrder = 0;          // minimum − quantity, never below 0
    std::optional<double> value; // toOrder × purchase price; none when the price is not a number
    QString note;                // why the value is missing
};

struct Group
{
    QString supplier;        // the "no supplier" text for an empty supplier
    std::vector<Line> lines; // sorted by name
    double value = 0;
};

// An item that cannot be judged because its quantity or minimum is not a number.
struct Apart
{
    QString supplier, code, name, place, qty, minStock, reason;
};

struct Report
{
    std::vector<Group> groups; // suppliers in collation order, the empty supplier last
    std::vector<Apart> apart;  // in code order
    double total = 0;
    QString totalText; // general form, a blank and the currency

    // The grid: the lines of each supplier followed by its total row, then the items listed apart.
    std::vector<QStringList> rows() const;
    // For each row of rows(): whether it is a supplier's total row.
    std::vector<bool> subtotalRows() const;
};

// Goods 1 .. goodsCount - 1 of the table, deleted goods left out; with selectedGroupOnly only those
// of `category`. An item without any minimum stock is not watched and is left out. The goods count to
// the work in hand: stopped there, an empty report is returned (work::stopped() says so).
Report build(const std::vector<GoodsItem>& goodsTable, qint32 goodsCount, bool selectedGroupOnly,
             const QString& category, const QString& currency);

} // namespace reorder
