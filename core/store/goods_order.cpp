#include "store/goods_order.h"

#include "store/grid_sort.h"
#include "store/processors.h"
#include "store/stock_amount.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

constexpr int NameColumn = 1;

GoodsCells cellsOf(const GoodsItem& item)
{
    return {item.Code, item.Name, item.Qty, item.Showcase, item.Supplier, item.PurchasePrice};
}

// The sort text of an item's row: the goods list shows its supplier last, the stock report its amount.
void sortText(GoodsOrder::Sort sort, QString& text, const GoodsCells& cells)
{
    if (sort == GoodsOrder::GoodsList) {
        makeSortText(text, std::span(cells.data(), 5), NameColumn);
        return;
    }
    const auto amount = stockAmount(cells[5], cells[2]);
    const std::array<QString, 5> row = {cells[0], cells[1], cells[2], cells[3],
                                        amount ? numbers::general(*amount) : QString()};
    makeSortText(text, row, NameColumn);
}

// True when the table's text equals the copy's. A buffer held by both cannot change in place, nor be
// freed and reused, so a shared buffer is the same text without comparing it.
bool same(const QString& copy, const QString& text)
{
    return (copy.constData() == text.constData() && copy.size() == text.size()) || copy == text;
}

bool same(const GoodsCells& copy, const GoodsItem& item)
{
    return same(copy[0], item.Code) && same(copy[1], item.Name) && same(copy[2], item.Qty) &&
           same(copy[3], item.Showcase) && same(copy[4], item.Supplier) && same(copy[5], item.PurchasePrice);
}

size_t listedCount(const std::vector<GoodsItem>& table, qint32 goodsCount)
{
    return size_t(std::max<qint64>(std::min<qint64>(goodsCount, qint64(table.size())) - 1, 0));
}

// What every sort text starts with: the name, "@", the code and CR LF. Codes differ, so these texts
// nearly always order the goods as the whole texts do, and they are a third as long.
void leadText(QString& text, const GoodsCells& cells)
{
    text.clear();
    text += cells[1];
    text += u'@';
    text += cells[0];
    text += u"\r\n";
}

using TextOf = std::function<void(QString&, const GoodsCells&)>;

// Keys of entries [begin, end) of the copy; false when told to stop.
bool makeKeys(const TextOf& textOf, const SharedCells& copy, size_t begin, size_t end,
              std::vector<QCollatorSortKey>& keys, const std::atomic<bool>& cancel)
{
    const QCollator collator = gridCollator();
    QString text;
    for (size_t i = begin; i < end; ++i) {
        if ((i & 1023) == 0 && cancel.load(std::memory_order_relaxed))
            return false;
        textOf(text, copy[i]);
        beforeSortKey();
        keys[i] = collator.sortKey(text);
    }
    return true;
}

// Threads a long order is made on.
constexpr size_t MostParts = 8;

size_t partsOf(size_t n)
{
    return n >= GoodsOrder::BackgroundSize ? partsFor(MostParts) : 1;
}

// Where part p of n entries split in `parts` begins.
size_t border(size_t n, size_t parts, size_t p)
{
    return n * p / parts;
}

// Merges the sorted runs of `parts` equal parts of the order into one, pairs side by side.
template <typename Less> void mergeRuns(std::vector<qint32>& order, size_t parts, const Less& less)
{
    const size_t n = order.size();
    for (size_t width = 1; width < parts; width *= 2) {
        const size_t pairs = (parts + 2 * width - 1) / (2 * width);
        onThreads(pairs, [&](size_t pair) {
            const size_t first = border(n, parts, pair * 2 * width);
            const size_t mid = border(n, parts, std::min(parts, pair * 2 * width + width));
            const size_t last = border(n, parts, std::min(parts, pair * 2 * width + 2 * width));
            std::inplace_merge(order.begin() + qsizetype(first), order.begin() + qsizetype(mid),
                               order.begin() + qsizetype(last), less);
        });
    }
}

// The copy's entries as 1-based indexes ordered by the keys of their texts, equal keys by index, as the
// stable sort of rows taken in code order leaves them. Empty when told to stop.
std::vector<qint32> sortBy(const TextOf& textOf, const SharedCells& copy, const std::atomic<bool>& cancel)
{
    const size_t n = copy.size();
    const size_t parts = partsOf(n);
    std::vector<QCollatorSortKey> keys(n, gridCollator().sortKey(QString()));
    std::vector<char> whole(parts, 0);
    onThreads(parts, [&](size_t p) {
        whole[p] = char(makeKeys(textOf, copy, border(n, parts, p), border(n, parts, p + 1), keys, cancel));
    });
    if (std::count(whole.begin(), whole.end(), 0) > 0)
        return {};
    std::vector<qint32> order(n);
    std::iota(order.begin(), order.end(), qint32(1));
    const auto less = [&](qint32 a, qint32 b) {
        const int c = keys[size_t(a - 1)].compare(keys[size_t(b - 1)]);
        return c < 0 || (c == 0 && a < b);
    };
    // Each part is sorted on a thread of its own, then the parts are merged: the order is the same,
    // for no two entries compare equal.
    onThreads(parts, [&](size_t p) {
        std::sort(order.begin() + qsizetype(border(n, parts, p)),
                  order.begin() + qsizetype(border(n, parts, p + 1)), less);
    });
    if (cancel.load())
        return {};
    mergeRuns(order, parts, less);
    return order;
}

// Puts the entries in the order of the sort's whole texts, equal texts by index, by moving each back
// past the ones it must precede: few moves where the order is nearly right already. False, with the
// order half done, when told to stop or when the order is so far off that making keys is quicker.
bool repairRun(GoodsOrder::Sort sort, const SharedCells& copy, qint32* order, size_t size,
               const std::atomic<bool>& cancel)
{
    const QCollator collator = gridCollator();
    const size_t budget = 4 * size + 1000;
    size_t compares = 0;
    QString moving;
    QString before;
    QString last; // the text of order[p - 1] while it is known
    bool lastKnown = false;
    for (size_t p = 1; p < size; ++p) {
        if ((p & 1023) == 0 && cancel.load(std::memory_order_relaxed))
            return false;
        const qint32 entry = order[p];
        sortText(sort, moving, copy[size_t(entry - 1)]);
        size_t q = p;
        while (q > 0) {
            if (++compares > budget)
                return false;
            if (q == p && lastKnown)
                std::swap(before, last);
            else
                sortText(sort, before, copy[size_t(order[q - 1] - 1)]);
            const int cmp = collator.compare(before, moving);
            if (cmp < 0 || (cmp == 0 && order[q - 1] < entry))
                break;
            order[q] = order[q - 1];
            --q;
        }
        order[q] = entry;
        // Most entries stay where they are, and the next compares with them first.
        lastKnown = q == p;
        if (lastKnown)
            std::swap(last, moving);
    }
    return true;
}

// The same on several threads: each part is mended on its own, then the entries out of place about
// each border are merged, found by binary search; a nearly right order has few of them.
bool repairBy(GoodsOrder::Sort sort, const SharedCells& copy, std::vector<qint32>& order,
              const std::atomic<bool>& cancel)
{
    const size_t n = order.size();
    const size_t parts = partsOf(n);
    std::vector<char> done(parts, 0);
    onThreads(parts, [&](size_t p) {
        const size_t first = border(n, parts, p);
        done[p] = char(repairRun(sort, copy, order.data() + first, border(n, parts, p + 1) - first, cancel));
    });
    if (std::count(done.begin(), done.end(), 0) > 0)
        return false;
    const QCollator collator = gridCollator();
    QString a;
    QString b;
    const auto less = [&](qint32 x, qint32 y) {
        sortText(sort, a, copy[size_t(x - 1)]);
        sortText(sort, b, copy[size_t(y - 1)]);
        const int cmp = collator.compare(a, b);
        return cmp < 0 || (cmp == 0 && x < y);
    };
    const auto begin = order.begin();
    for (size_t p = 1; p < parts; ++p) {
        const auto mid = begin + qsizetype(border(n, parts, p));
        const auto last = begin + qsizetype(border(n, parts, p + 1));
        if (mid == begin || mid == last || !less(*mid, *(mid - 1)))
            continue;
        // Entries before the border above the first after it, and after it below the last before it.
        const auto from = std::upper_bound(begin, mid, *mid, less);
        const auto to = std::lower_bound(mid, last, *(mid - 1), less);
        std::inplace_merge(from, mid, to, less);
    }
    return true;
}

// The order of every sort over the copy: the lead texts' order, mended by the whole texts where they
// differ, or the whole texts' keys where it is far off. Each step of a long copy runs on several
// threads: a list may be waiting for the order.
std::array<std::vector<qint32>, 2> makeOrders(const SharedCells& copy, const std::atomic<bool>& cancel,
                                              std::initializer_list<GoodsOrder::Sort> sorts)
{
    std::array<std::vector<qint32>, 2> orders;
    const std::vector<qint32> lead = sortBy(leadText, copy, cancel);
    for (GoodsOrder::Sort sort : sorts) {
        if (cancel.load())
            return {};
        orders[sort] = lead;
        if (!repairBy(sort, copy, orders[sort], cancel))
            orders[sort] =
                sortBy([sort](QString& text, const GoodsCells& cells) { sortText(sort, text, cells); }, copy,
                       cancel);
    }
    if (cancel.load())
        return {};
    return orders;
}

// Past this many changed goods, making the order anew is quicker than placing each.
bool tooMany(size_t changed, size_t count)
{
    return changed > 1000 && changed > count / 16;
}

} // namespace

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
    m_done = false;
    m_failed = nullptr;
    m_fromWorker = {};
}

void GoodsOrder::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void GoodsOrder::start(const std::vector<GoodsItem>& table, size_t count)
{
    stop();
    m_ready = false;
    m_made = {};
    // The worker reads its own copy: the texts are shared, not copied, and the table may change meanwhile.
    // Copying millions of handles takes a while, so it is shared out too; the table cannot change until
    // it is done.
    SharedCells copy =
        SharedCells::made(count, partsOf(count), [&](size_t i) { return cellsOf(table[i + 1]); });
    const auto makeAll = [](Made& made, SharedCells texts, const std::atomic<bool>& cancel) {
        made.orders = makeOrders(texts, cancel, {GoodsList, StockReport});
        made.texts = std::move(texts);
    };
    if (count < BackgroundSize) {
        makeAll(m_made, std::move(copy), m_cancel);
        m_ready = true;
        return;
    }
    m_worker = std::thread([this, makeAll, copy = std::move(copy)]() mutable {
        // A failure (out of memory) is handed to the event thread, which throws it when it adopts.
        try {
            makeAll(m_fromWorker, std::move(copy), m_cancel);
        } catch (...) {
            m_failed = std::current_exception();
        }
        m_done.store(true, std::memory_order_release);
    });
}

bool GoodsOrder::adopt()
{
    if (m_ready)
        return true;
    if (m_worker.joinable() && !m_done.load(std::memory_order_acquire))
        return false;
    if (m_worker.joinable())
        m_worker.join();
    if (!m_done)
        return false;
    if (m_failed) {
        const std::exception_ptr failed = std::exchange(m_failed, nullptr);
        m_fromWorker = {};
        m_done = false;
        std::rethrow_exception(failed);
    }
    m_made = std::move(m_fromWorker);
    m_fromWorker = {};
    m_done = false;
    m_ready = true;
    return true;
}

// Puts the codes whose texts in m_made.texts changed back into every order by binary search. An order
// stays sorted by the texts each code was placed by, so goods not placed yet cannot break the search.
void GoodsOrder::place(const std::vector<qint32>& codes)
{
    const QCollator collator = gridCollator();
    QString a;
    QString b;
    for (size_t s = 0; s < Sorts; ++s) {
        const auto less = [&](qint32 x, qint32 y) {
            sortText(Sort(s), a, m_made.texts[size_t(x - 1)]);
            sortText(Sort(s), b, m_made.texts[size_t(y - 1)]);
            const int cmp = collator.compare(a, b);
            return cmp < 0 || (cmp == 0 && x < y);
        };
        std::vector<qint32>& order = m_made.orders[s];
        for (qint32 c : codes)
            order.insert(std::lower_bound(order.begin(), order.end(), c, less), c);
    }
}

// Goods past the end of the table leave, new goods come in; false when the order is being made anew.
bool GoodsOrder::bringUpToDate(const std::vector<GoodsItem>& table, size_t count)
{
    SharedCells& texts = m_made.texts;
    if (count < texts.size()) {
        for (std::vector<qint32>& order : m_made.orders)
            std::erase_if(order, [&](qint32 c) { return size_t(c) > count; });
        texts.truncate(count);
    } else if (count > texts.size()) {
        if (tooMany(count - texts.size(), count)) {
            start(table, count);
            return adopt();
        }
        std::vector<qint32> added;
        for (size_t c = texts.size() + 1; c <= count; ++c) {
            texts.push_back(cellsOf(table[c]));
            added.push_back(qint32(c));
        }
        place(added);
    }
    return true;
}

std::optional<GoodsListing> GoodsOrder::listed(Sort sort, const std::vector<GoodsItem>& table,
                                               qint32 goodsCount,
                                               const std::function<bool(const GoodsItem&)>& keep)
{
    const size_t count = listedCount(table, goodsCount);
    if (!adopt()) {
        if (!m_worker.joinable())
            start(table, count);
        if (!adopt())
            return std::nullopt;
    }
    if (!bringUpToDate(table, count))
        return std::nullopt;

    // The filter and the check run in code order, through the table as it lies in memory.
    SharedCells& texts = m_made.texts;
    std::vector<bool> kept(count + 1, false);
    std::vector<qint32> changed;
    for (size_t c = 1; c <= count; ++c) {
        const GoodsItem& item = table[c];
        if (!keep(item))
            continue;
        kept[c] = true;
        if (!same(texts[c - 1], item))
            changed.push_back(qint32(c));
    }
    if (!changed.empty()) {
        if (tooMany(changed.size(), count)) {
            start(table, count);
            return adopt() ? listed(sort, table, goodsCount, keep) : std::nullopt;
        }
        std::vector<bool> out(count + 1, false);
        for (qint32 c : changed) {
            out[size_t(c)] = true;
            texts.edit(size_t(c - 1)) = cellsOf(table[size_t(c)]);
        }
        for (std::vector<qint32>& order : m_made.orders)
            std::erase_if(order, [&](qint32 c) { return out[size_t(c)]; });
        place(changed);
    }
    GoodsListing listing{texts, {}};
    for (qint32 c : m_made.orders[sort]) {
        if (kept[size_t(c)])
            listing.entries.push_back(c - 1);
    }
    return listing;
}

std::optional<std::vector<qint32>> GoodsOrder::codes(const std::vector<GoodsItem>& table, qint32 goodsCount,
                                                     const std::function<bool(const GoodsItem&)>& keep,
                                                     Sort sort)
{
    const auto listing = listed(sort, table, goodsCount, keep);
    if (!listing)
        return std::nullopt;
    std::vector<qint32> out(listing->entries);
    for (qint32& c : out)
        ++c;
    return out;
}

namespace {

// The goods 1 .. count that `keep` accepts, or nothing when there are more than `most` of them.
std::optional<std::vector<qint32>> keptCodes(const std::vector<GoodsItem>& table, size_t count,
                                             const std::function<bool(const GoodsItem&)>& keep, size_t most)
{
    std::vector<qint32> codes;
    for (size_t c = 1; c <= count; ++c) {
        if (!keep(table[c]))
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
    const std::atomic<bool> never{false};
    listing.entries = std::move(makeOrders(listing.texts, never, {sort})[sort]);
    for (qint32& e : listing.entries)
        --e;
    return listing;
}

} // namespace

GoodsListing sortedListing(GoodsOrder::Sort sort, const std::vector<GoodsItem>& table, qint32 goodsCount,
                           const std::function<bool(const GoodsItem&)>& keep)
{
    const size_t count = listedCount(table, goodsCount);
    return sortedOf(sort, table, *keptCodes(table, count, keep, count));
}

GoodsListing listing(GoodsOrder& order, GoodsOrder::Sort sort, const std::vector<GoodsItem>& table,
                     qint32 goodsCount, const std::function<bool(const GoodsItem&)>& keep)
{
    if (auto fromOrder = order.listed(sort, table, goodsCount, keep))
        return std::move(*fromOrder);
    // The order is being made. A short list is sorted at once. A long one waits for the order: sorting
    // it here as well would sort most of the table twice, and slow the worker with the sort beside it.
    const size_t count = listedCount(table, goodsCount);
    if (const auto few = keptCodes(table, count, keep, GoodsOrder::BackgroundSize - 1))
        return sortedOf(sort, table, *few);
    // Once the worker is done its order is this table's. A worker that began on an older table is
    // started again by the next call, so at most two waits.
    for (;;) {
        order.wait();
        if (auto fromOrder = order.listed(sort, table, goodsCount, keep))
            return std::move(*fromOrder);
    }
}
