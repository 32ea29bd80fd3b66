#include "store/goods_order.h"

#include "store/goods_order_made.h"
#include "store/order_sort.h"

#include <algorithm>
#include <iterator>
#include <numeric>

using goodsorder::CategoriesMet;
using goodsorder::cellsOf;
using goodsorder::Group;
using goodsorder::groupGoods;
using goodsorder::leadText;
using goodsorder::Made;
using goodsorder::makeAll;
using goodsorder::makeOrAwait;
using goodsorder::mended;
using goodsorder::movedCodes;
using goodsorder::partsOf;
using goodsorder::putIn;
using goodsorder::replace;
using goodsorder::Run;
using goodsorder::same;
using goodsorder::settled;
using goodsorder::settleGrouping;
using goodsorder::sortBy;
using goodsorder::takeOut;

namespace {

size_t listedCount(const std::vector<GoodsItem>& table, qint32 goodsCount)
{
    return size_t(std::max<qint64>(std::min<qint64>(goodsCount, qint64(table.size())) - 1, 0));
}

// Past this many changed goods, making the order anew is quicker than placing each.
bool tooMany(size_t changed, size_t count)
{
    return changed > 1000 && changed > count / 16;
}

GoodsListing listingOf(const Made& made, const std::vector<qint32>& order,
                       const std::vector<GoodsItem>& table, const GoodsOrder::Keep& keep)
{
    GoodsListing listing{made.texts, {}};
    for (qint32 c : order) {
        if (keep(table[size_t(c)]))
            listing.entries.push_back(c - 1);
    }
    return listing;
}

// The goods 1 .. count of the category (of every one without) that `keep` accepts, or nothing when
// there are more than `most` of them.
std::optional<std::vector<qint32>> keptCodes(const std::vector<GoodsItem>& table, size_t count,
                                             const QString* category, const GoodsOrder::Keep& keep,
                                             size_t most)
{
    std::vector<qint32> codes;
    for (size_t c = 1; c <= count; ++c) {
        if ((category && table[c].Category != *category) || !keep(table[c]))
            continue;
        if (codes.size() == most)
            return std::nullopt;
        codes.push_back(qint32(c));
    }
    return codes;
}

GoodsListing sortedOf(GoodsOrder::Sort sort, const std::vector<GoodsItem>& table,
                      const std::vector<qint32>& codes)
{
    GoodsListing listing;
    listing.texts.reserve(codes.size());
    for (qint32 c : codes)
        listing.texts.push_back(cellsOf(table[size_t(c)]));
    std::vector<qint32> entries(codes.size());
    std::iota(entries.begin(), entries.end(), qint32(1));
    listing.entries = orderedCodes(sort, listing.texts, entries, partsOf(codes.size()));
    for (qint32& e : listing.entries)
        --e;
    return listing;
}

} // namespace

std::vector<qint32> orderedCodes(GoodsOrder::Sort sort, const SharedCells& texts,
                                 const std::vector<qint32>& codes, size_t parts)
{
    const std::atomic<bool> never{false};
    SortKeys keys;
    std::vector<Run> doubts;
    std::vector<qint32> lead = sortBy(leadText, texts, codes, parts, keys, doubts, never);
    keys = {};
    return settled(sort, texts, std::move(lead), doubts, parts, never);
}

GoodsOrder::GoodsOrder() = default;

GoodsOrder::~GoodsOrder()
{
    stop();
}

void GoodsOrder::stop()
{
    if (m_worker.joinable()) {
        m_cancel = true;
        m_worker.join();
        m_cancel = false;
    }
    // What a stopped worker left is half made.
    if (m_running)
        m_made.reset();
    m_running = false;
    m_done = false;
    m_failed = nullptr;
}

void GoodsOrder::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void GoodsOrder::prepare(const std::vector<GoodsItem>& table, qint32 goodsCount)
{
    if (!m_made)
        start(table, listedCount(table, goodsCount));
}

void GoodsOrder::start(const std::vector<GoodsItem>& table, size_t count)
{
    stop();
    m_made.reset();
    // The worker reads its own copy: the texts are shared, not copied, and the table may change meanwhile.
    // Copying millions of handles takes a while, so it is shared out too; the table cannot change until
    // it is done. Each part notes its goods' categories on the way, and the worker groups the goods from
    // them, so the table is walked once here.
    auto made = std::make_unique<Made>();
    auto parts = std::make_shared<std::vector<CategoriesMet>>(partsOf(count));
    made->texts = SharedCells::made(count, parts->size(), [&](size_t i, size_t part) {
        (*parts)[part].meet(table[i + 1].Category);
        return cellsOf(table[i + 1]);
    });
    if (count < BackgroundSize) {
        groupGoods(*made, *parts, count);
        made->grouping = Made::Grouped;
        makeAll(*made, m_cancel);
        m_made = std::move(made);
        return;
    }
    m_made = std::move(made);
    m_running = true;
    m_worker = std::thread([this, made = m_made.get(), parts, count] {
        // A failure (out of memory) is handed to the event thread, which throws it when it adopts.
        try {
            groupGoods(*made, *parts, count);
            settleGrouping(*made, true);
            makeAll(*made, m_cancel);
            // Given back once no list waits for the grouping.
            parts->clear();
        } catch (...) {
            m_failed = std::current_exception();
            settleGrouping(*made, false);
        }
        m_done.store(true, std::memory_order_release);
    });
}

bool GoodsOrder::adopt()
{
    if (!m_running)
        return true;
    if (!m_done.load(std::memory_order_acquire))
        return false;
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    m_done = false;
    if (m_failed) {
        const std::exception_ptr failed = std::exchange(m_failed, nullptr);
        m_made.reset();
        std::rethrow_exception(failed);
    }
    return true;
}

// Goods past the end of the table leave, new goods come in; false when the order is being made anew.
bool GoodsOrder::bringUpToDate(const std::vector<GoodsItem>& table, size_t count)
{
    Made& made = *m_made;
    const size_t had = made.texts.size();
    if (count < had) {
        std::vector<qint32> gone(had - count);
        std::iota(gone.begin(), gone.end(), qint32(count + 1));
        takeOut(made, gone, [count](qint32 c) { return size_t(c) > count; });
        made.texts.truncate(count);
        made.groupOf.resize(count);
    } else if (count > had) {
        if (tooMany(count - had, count)) {
            start(table, count);
            return false;
        }
        std::vector<qint32> added;
        for (size_t c = had + 1; c <= count; ++c) {
            made.texts.push_back(cellsOf(table[c]));
            made.groupOf.push_back(made.groupFor(table[c].Category));
            added.push_back(qint32(c));
        }
        putIn(made, added);
    }
    return true;
}

// While the worker runs nothing may change: a table changed since the copy gets nothing.
std::optional<GoodsListing> GoodsOrder::listedWhileMade(Sort sort, const std::vector<GoodsItem>& table,
                                                        size_t count, const QString& category,
                                                        const Keep& keep)
{
    Made& made = *m_made;
    made.grouping.wait(Made::Grouping, std::memory_order_acquire);
    if (made.grouping.load(std::memory_order_acquire) != Made::Grouped)
        return std::nullopt;
    if (count != made.texts.size() || !movedCodes(made, table).empty())
        return std::nullopt;
    Group* group = made.find(category);
    if (!group)
        return GoodsListing{made.texts, {}};
    for (qint32 c : group->members) {
        if (!same(made.texts[size_t(c - 1)], table[size_t(c)]))
            return std::nullopt;
    }
    makeOrAwait(*group, sort, made.texts, true, m_cancel);
    return listingOf(made, group->orders[sort], table, keep);
}

std::optional<GoodsListing> GoodsOrder::listed(Sort sort, const std::vector<GoodsItem>& table,
                                               qint32 goodsCount, const QString* category, const Keep& keep)
{
    const size_t count = listedCount(table, goodsCount);
    if (!m_made)
        start(table, count);
    if (!adopt())
        return category ? listedWhileMade(sort, table, count, *category, keep) : std::nullopt;
    if (!bringUpToDate(table, count))
        return listed(sort, table, goodsCount, category, keep);

    Made& made = *m_made;
    std::vector<qint32> changed = movedCodes(made, table);
    const auto textsChanged = [&](qint32 c) {
        return !same(made.texts[size_t(c - 1)], table[size_t(c)]) &&
               !std::binary_search(changed.begin(), changed.end(), c);
    };
    std::vector<qint32> edited;
    if (const Group* group = category ? made.find(*category) : nullptr) {
        std::copy_if(group->members.begin(), group->members.end(), std::back_inserter(edited), textsChanged);
    } else if (!category) {
        for (size_t c = 1; c <= count; ++c) {
            if (textsChanged(qint32(c)))
                edited.push_back(qint32(c));
        }
    }
    if (!edited.empty()) {
        changed.insert(changed.end(), edited.begin(), edited.end());
        std::sort(changed.begin(), changed.end());
    }
    if (tooMany(changed.size(), count)) {
        start(table, count);
        return listed(sort, table, goodsCount, category, keep);
    }
    if (!changed.empty())
        replace(made, table, changed);

    if (!category) {
        if (sort == StockReport)
            return listingOf(made, made.all, table, keep);
        // The goods list of every category is not one the program shows.
        return sortedOf(sort, table, *keptCodes(table, count, nullptr, keep, count));
    }
    Group* group = made.find(*category);
    if (!group)
        return GoodsListing{made.texts, {}};
    makeOrAwait(*group, sort, made.texts, false, m_cancel);
    return listingOf(made, group->orders[sort], table, keep);
}

std::optional<std::vector<qint32>> GoodsOrder::codes(const std::vector<GoodsItem>& table, qint32 goodsCount,
                                                     const QString* category, const Keep& keep, Sort sort)
{
    const auto listing = listed(sort, table, goodsCount, category, keep);
    if (!listing)
        return std::nullopt;
    std::vector<qint32> out(listing->entries);
    for (qint32& c : out)
        ++c;
    return out;
}

GoodsListing sortedListing(GoodsOrder::Sort sort, const std::vector<GoodsItem>& table, qint32 goodsCount,
                           const GoodsOrder::Keep& keep)
{
    const size_t count = listedCount(table, goodsCount);
    return sortedOf(sort, table, *keptCodes(table, count, nullptr, keep, count));
}

GoodsListing listing(GoodsOrder& order, GoodsOrder::Sort sort, const std::vector<GoodsItem>& table,
                     qint32 goodsCount, const QString* category, const GoodsOrder::Keep& keep)
{
    // Before the orders are begun (the program begins them once its window is painted) and while the
    // table changes as they are made, a short list is sorted at once. A long one waits for the order:
    // sorting it here as well would sort it twice, and slow the workers with the sort beside them.
    if (order.prepared()) {
        if (auto fromOrder = order.listed(sort, table, goodsCount, category, keep))
            return std::move(*fromOrder);
    }
    const size_t count = listedCount(table, goodsCount);
    if (const auto few = keptCodes(table, count, category, keep, GoodsOrder::BackgroundSize - 1))
        return sortedOf(sort, table, *few);
    // Once the worker is done its order is this table's. A worker that began on an older table is
    // started again by the next call, so at most two waits.
    for (;;) {
        if (auto fromOrder = order.listed(sort, table, goodsCount, category, keep))
            return std::move(*fromOrder);
        order.wait();
    }
}
