#pragma once

#include "store/goods_item.h"
#include "store/shared_cells.h"

#include <QStringList>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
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

// The orders of the goods list and of the stock report over the whole table: every code in the order
// SortStringGrid gives the rows. Each order depends on each item's own texts only, so the list of any
// category is the order with the other goods left out.
//
// Making the collation keys of a large table takes a while, so it runs on worker threads over a copy
// of the listed texts; the keys are dropped once the codes are sorted. The copy stays: it shares the
// table's text buffers, so a text of the table that still has the copy's buffer is unchanged, and an
// item whose texts changed (edit, sale, reload) is put back in its place before it is listed.
class GoodsOrder
{
public:
    enum Sort { GoodsList, StockReport };

    GoodsOrder() = default;
    ~GoodsOrder();
    GoodsOrder(const GoodsOrder&) = delete;
    GoodsOrder& operator=(const GoodsOrder&) = delete;

    // The goods 1 .. goodsCount - 1 that `keep` accepts, in the order of `sort` for the table as it is
    // now, as entries code - 1 of the texts; nothing while the order is still being made (the first call
    // starts it). What ended a worker making the order (out of memory) is thrown here.
    std::optional<GoodsListing> listed(Sort sort, const std::vector<GoodsItem>& table, qint32 goodsCount,
                                       const std::function<bool(const GoodsItem&)>& keep);

    // The same, as codes only.
    std::optional<std::vector<qint32>> codes(const std::vector<GoodsItem>& table, qint32 goodsCount,
                                             const std::function<bool(const GoodsItem&)>& keep,
                                             Sort sort = GoodsList);

    // Returns once an order being made is done, for tests and benchmarks.
    void wait();

    // Tables smaller than this are ordered at once, without a worker.
    static constexpr size_t BackgroundSize = 2000;

private:
    static constexpr size_t Sorts = 2;
    struct Made
    {
        std::array<std::vector<qint32>, Sorts> orders;
        SharedCells texts; // the texts each code was placed by, code c at c - 1
    };

    void start(const std::vector<GoodsItem>& table, size_t count);
    void stop();
    bool adopt();
    void place(const std::vector<qint32>& codes);
    bool bringUpToDate(const std::vector<GoodsItem>& table, size_t count);

    bool m_ready = false;
    Made m_made;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    Made m_fromWorker;
    std::exception_ptr m_failed; // what ended the worker, set before m_done
};

// The goods 1 .. goodsCount - 1 that `keep` accepts, sorted at once in the order of `sort`: what the
// order gives when it is ready.
GoodsListing sortedListing(GoodsOrder::Sort sort, const std::vector<GoodsItem>& table, qint32 goodsCount,
                           const std::function<bool(const GoodsItem&)>& keep);

// From the order. While it is being made, a list of fewer than BackgroundSize goods is sorted at once
// and a longer one waits for the order, so that the table is sorted once.
GoodsListing listing(GoodsOrder& order, GoodsOrder::Sort sort, const std::vector<GoodsItem>& table,
                     qint32 goodsCount, const std::function<bool(const GoodsItem&)>& keep);
