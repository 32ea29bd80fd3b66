#pragma once

#include "store/goods_item.h"
#include "store/shared_cells.h"

#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// Listed goods: their rows' texts as they were when listed, and which entry of them each row shows.
struct GoodsListing
{
    SharedCells texts;
    std::vector<qint32> entries; // indexes into texts, in the order listed

    size_t size() const { return entries.size(); }
    const GoodsCells& row(size_t r) const { return texts[size_t(entries[r])]; }
};

// The orders of the goods list and of the stock report: every code in the order SortStringGrid gives
// the rows. Each order depends on each item's own texts only, so the list of a category is its goods'
// order, and each category is ordered on its own; the stock report of every category has an order of
// the whole table besides.
//
// Making the collation keys of a large table takes a while, so it runs on worker threads over a copy
// of the listed texts, the largest categories first; a category asked for meanwhile is made at once
// by the caller when no worker has begun it, so a list waits for its own category only. The copy
// stays: it shares the table's text buffers, so a text of the table that still has the copy's buffer
// is unchanged, and an item whose texts or category changed (edit, sale, reload) is put back in its
// place before it is listed.
class GoodsOrder
{
public:
    enum Sort { GoodsList, StockReport };
    using Keep = std::function<bool(const GoodsItem&)>;

    GoodsOrder();
    ~GoodsOrder();
    GoodsOrder(const GoodsOrder&) = delete;
    GoodsOrder& operator=(const GoodsOrder&) = delete;

    // The goods 1 .. goodsCount - 1 of `category` that `keep` accepts, in the order of `sort` for the
    // table as it is now, as entries code - 1 of the texts. Without a category, the goods of every
    // category in the stock report's order; nothing while the orders are being made. With one, nothing
    // only when the table changed while they are being made. The first call starts making them. What
    // ended a worker making them (out of memory) is thrown here.
    std::optional<GoodsListing> listed(Sort sort, const std::vector<GoodsItem>& table, qint32 goodsCount,
                                       const QString* category, const Keep& keep);

    // The same, as codes only.
    std::optional<std::vector<qint32>> codes(const std::vector<GoodsItem>& table, qint32 goodsCount,
                                             const QString* category, const Keep& keep,
                                             Sort sort = GoodsList);

    // Starts making the orders of the table as it is now, unless they are made or being made.
    void prepare(const std::vector<GoodsItem>& table, qint32 goodsCount);
    bool prepared() const { return bool(m_made); }

    // Returns once the orders being made are done, for tests and benchmarks.
    void wait();

    // Tables and categories smaller than this are ordered on the caller's thread.
    static constexpr size_t BackgroundSize = 2000;

    struct Group;
    struct Made;

private:
    void start(const std::vector<GoodsItem>& table, size_t count);
    void stop();
    bool adopt();
    bool bringUpToDate(const std::vector<GoodsItem>& table, size_t count);
    std::optional<GoodsListing> listedWhileMade(Sort sort, const std::vector<GoodsItem>& table, size_t count,
                                                const QString& category, const Keep& keep);

    std::unique_ptr<Made> m_made;
    bool m_running = false; // a worker may still read and write m_made
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    std::exception_ptr m_failed; // what ended the worker, set before m_done
};

// The codes, ascending, in the order of `sort` by their texts, code c at entry c - 1 of `texts`, equal
// texts by code; made on `parts` threads, and the same whatever their number.
std::vector<qint32> orderedCodes(GoodsOrder::Sort sort, const SharedCells& texts,
                                 const std::vector<qint32>& codes, size_t parts);

// The goods 1 .. goodsCount - 1 that `keep` accepts, sorted at once in the order of `sort`: what the
// order gives when it is ready.
GoodsListing sortedListing(GoodsOrder::Sort sort, const std::vector<GoodsItem>& table, qint32 goodsCount,
                           const GoodsOrder::Keep& keep);

// From the order, the goods of `category` or, without one, of every category. Before the orders are
// begun, and while they are made and the table has changed, a list of fewer than BackgroundSize goods
// is sorted at once; a longer one waits for the order, so that the table is sorted once.
GoodsListing listing(GoodsOrder& order, GoodsOrder::Sort sort, const std::vector<GoodsItem>& table,
                     qint32 goodsCount, const QString* category, const GoodsOrder::Keep& keep);
