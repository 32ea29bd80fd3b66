#pragma once

#include "store/goods_item.h"

#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

// The order of the goods list over the whole table: every code in the order SortStringGrid gives the
// goods list rows. That order depends on each item's own texts only, so the list of any category is
// this order with the other categories' goods left out.
//
// Making the collation keys of a large table takes a while, so it runs on worker threads over a copy
// of the listed texts; the keys are dropped once the codes are sorted. The copy stays: it shares the
// table's text buffers, so a text of the table that still has the copy's buffer is unchanged, and an
// item whose texts changed (edit, sale, reload) is put back in its place before it is listed.
class GoodsOrder
{
public:
    GoodsOrder() = default;
    ~GoodsOrder();
    GoodsOrder(const GoodsOrder&) = delete;
    GoodsOrder& operator=(const GoodsOrder&) = delete;

    // The codes of goods 1 .. goodsCount - 1 that `keep` accepts, in the goods list's order for the
    // table as it is now; nothing while the order is still being made (the first call starts it).
    std::optional<std::vector<qint32>> codes(const std::vector<GoodsItem>& table, qint32 goodsCount,
                                             const std::function<bool(const GoodsItem&)>& keep);

    // Returns once an order being made is done, for tests and benchmarks.
    void wait();

    // Tables smaller than this are ordered at once, without a worker.
    static constexpr size_t BackgroundSize = 2000;

    using Cells = std::array<QString, 5>; // code, name, quantity, showcase, supplier
    struct Made
    {
        std::vector<qint32> order;
        std::vector<Cells> texts; // the texts each code was placed by, code c at c - 1
    };

private:
    void start(const std::vector<GoodsItem>& table, size_t count);
    void stop();
    bool adopt();
    bool place(std::vector<qint32> codes);

    bool m_ready = false;
    Made m_made;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    Made m_fromWorker;
};

// The cells of an item's goods list row: code, name, quantity, showcase and supplier.
QStringList goodsListCells(const GoodsItem& item);
