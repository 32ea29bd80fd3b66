#pragma once

#include "store/goods_order.h"
#include "store/sort_keys.h"

#include <QCollator>
#include <atomic>
#include <functional>
#include <vector>

// How the goods orders are sorted: the rows' sort texts, their collation keys, sorts and merges on
// several threads, and the mending of a nearly right order.
namespace goodsorder {

using TextOf = std::function<void(QString&, const GoodsCells&)>;

// Entries [begin, end) of an order by lead keys whose whole texts' order the keys leave in doubt.
// Between such runs, and outside them, the whole texts order as the lead keys do.
struct Run
{
    size_t begin;
    size_t end;
};

// Threads a long order is made on.
constexpr size_t MostParts = 8;

GoodsCells cellsOf(const GoodsItem& item);

// The sort text of an item's row: the goods list shows its supplier last, the stock report its amount.
void sortText(GoodsOrder::Sort sort, QString& text, const GoodsCells& cells);

// True when the table's text equals the copy's. A buffer held by both cannot change in place, nor be
// freed and reused, so a shared buffer is the same text without comparing it.
bool same(const QString& copy, const QString& text);
bool same(const GoodsCells& copy, const GoodsItem& item);

// Whether code x's whole sort text comes before code y's, equal texts by code. It keeps the texts it
// makes, so each thread has its own, and algorithms take it through std::ref.
class WholeTextLess
{
public:
    WholeTextLess(GoodsOrder::Sort sort, const SharedCells& texts);
    bool operator()(qint32 x, qint32 y);

private:
    GoodsOrder::Sort m_sort;
    const SharedCells& m_texts;
    QCollator m_collator;
    QString m_a;
    QString m_b;
};

// What every sort text starts with: the name, "@", the code and CR LF. Codes differ, so these texts
// nearly always order the goods as the whole texts do, and they are a third as long.
void leadText(QString& text, const GoodsCells& cells);

// The threads an order of n entries is made on.
size_t partsOf(size_t n);

// Where part p of n entries split in `parts` begins.
size_t border(size_t n, size_t parts, size_t p);

// The positions of the keys ordered by key, equal keys by position. Each part is sorted on a thread of
// its own, then the parts are merged: the order is the same, for no two entries compare equal. When
// the keys are lead texts' keys, `doubts` gets the runs of the order that the whole texts may reorder.
std::vector<qint32> sortedPositions(const std::vector<SortKey>& keys, size_t parts, std::vector<Run>& doubts,
                                    const std::atomic<bool>& cancel);

// The codes, in ascending order, ordered by the keys of their texts, equal keys by code, as the stable
// sort of rows taken in code order leaves them; the keys are left in `keys` at the codes' positions,
// the runs in doubt in `doubts`. Empty when told to stop.
std::vector<qint32> sortBy(const TextOf& textOf, const SharedCells& copy, const std::vector<qint32>& codes,
                           size_t parts, SortKeys& keys, std::vector<Run>& doubts,
                           const std::atomic<bool>& cancel);

// The order of the sort from an order by lead keys, its runs in doubt each sorted by the whole texts,
// equal texts by code. Empty when told to stop.
std::vector<qint32> settled(GoodsOrder::Sort sort, const SharedCells& copy, std::vector<qint32> lead,
                            const std::vector<Run>& doubts, size_t parts, const std::atomic<bool>& cancel);

// The order of the sort over the codes from a nearly right order: mended by the whole texts where
// they differ, or by the whole texts' keys where it is far off. Empty when told to stop.
std::vector<qint32> mended(GoodsOrder::Sort sort, const SharedCells& copy, const std::vector<qint32>& codes,
                           std::vector<qint32> lead, size_t parts, const std::atomic<bool>& cancel);

} // namespace goodsorder
