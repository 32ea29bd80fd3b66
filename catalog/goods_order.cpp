#include "catalog/goods_order.h"

#include "catalog/grid_sort.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int NameColumn = 1;
using Cells = GoodsOrder::Cells;

Cells cellsOf(const GoodsItem& item)
{
    return {item.Code, item.Name, item.Qty, item.Showcase, item.Supplier};
}

// True when the table's text equals the copy's; an equal text in a buffer of its own is shared
// from then on. A buffer held by both cannot change in place, nor be freed and reused.
bool same(QString& copy, const QString& text)
{
    if (copy.constData() == text.constData() && copy.size() == text.size())
        return true;
    if (copy != text)
        return false;
    copy = text;
    return true;
}

bool same(Cells& copy, const GoodsItem& item)
{
    return same(copy[0], item.Code) && same(copy[1], item.Name) && same(copy[2], item.Qty) &&
           same(copy[3], item.Showcase) && same(copy[4], item.Supplier);
}

size_t listedCount(const std::vector<GoodsItem>& table, qint32 goodsCount)
{
    return size_t(std::max<qint64>(std::min<qint64>(goodsCount, qint64(table.size())) - 1, 0));
}

// Keys of items [begin, end) of the copy; false when told to stop.
bool makeKeys(const std::vector<Cells>& copy, size_t begin, size_t end, std::vector<QCollatorSortKey>& keys,
              const std::atomic<bool>& cancel)
{
    const QCollator collator = gridCollator();
    QString text;
    for (size_t i = begin; i < end; ++i) {
        if ((i & 1023) == 0 && cancel.load(std::memory_order_relaxed))
            return false;
        makeSortText(text, copy[i], NameColumn);
        keys[i] = collator.sortKey(text);
    }
    return true;
}

// The order of the copy's items (code c at c - 1): by key, equal keys by code, as the stable sort of
// rows taken in code order leaves them.
std::vector<qint32> make(const std::vector<Cells>& copy, const std::atomic<bool>& cancel)
{
    const size_t n = copy.size();
    std::vector<QCollatorSortKey> keys(n, gridCollator().sortKey(QString()));
    bool whole = true;
    if (n >= GoodsOrder::BackgroundSize && std::thread::hardware_concurrency() > 1) {
        bool second = true;
        std::thread helper([&] { second = makeKeys(copy, n / 2, n, keys, cancel); });
        whole = makeKeys(copy, 0, n / 2, keys, cancel);
        helper.join();
        whole = whole && second;
    } else {
        whole = makeKeys(copy, 0, n, keys, cancel);
    }
    if (!whole)
        return {};
    std::vector<qint32> order(n);
    std::iota(order.begin(), order.end(), qint32(1));
    std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
        const int c = keys[size_t(a - 1)].compare(keys[size_t(b - 1)]);
        return c < 0 || (c == 0 && a < b);
    });
    return order;
}

// Past this many changed goods, making the order anew is quicker than placing each.
bool tooMany(size_t changed, size_t count)
{
    return changed > 1000 && changed > count / 16;
}

} // namespace

QStringList goodsListCells(const GoodsItem& item)
{
    return {item.Code, item.Name, item.Qty, item.Showcase, item.Supplier};
}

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
    std::vector<Cells> copy;
    copy.reserve(count);
    for (size_t c = 1; c <= count; ++c)
        copy.push_back(cellsOf(table[c]));
    if (count < BackgroundSize) {
        m_made.order = make(copy, m_cancel);
        m_made.texts = std::move(copy);
        m_ready = true;
        return;
    }
    m_worker = std::thread([this, copy = std::move(copy)]() mutable {
        m_fromWorker.order = make(copy, m_cancel);
        m_fromWorker.texts = std::move(copy);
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
    m_made = std::move(m_fromWorker);
    m_fromWorker = {};
    m_done = false;
    m_ready = true;
    return true;
}

// Puts codes whose texts in m_made.texts are new back in the order by binary search. The order stays
// sorted by the texts each code was placed by, so goods not yet looked at never mislead the search.
bool GoodsOrder::place(std::vector<qint32> codes)
{
    std::vector<qint32>& order = m_made.order;
    const QCollator collator = gridCollator();
    QString a;
    QString b;
    const auto less = [&](qint32 x, qint32 y) {
        makeSortText(a, m_made.texts[size_t(x - 1)], NameColumn);
        makeSortText(b, m_made.texts[size_t(y - 1)], NameColumn);
        const int cmp = collator.compare(a, b);
        return cmp < 0 || (cmp == 0 && x < y);
    };
    for (qint32 c : codes)
        order.insert(std::lower_bound(order.begin(), order.end(), c, less), c);
    return true;
}

std::optional<std::vector<qint32>> GoodsOrder::codes(const std::vector<GoodsItem>& table, qint32 goodsCount,
                                                     const std::function<bool(const GoodsItem&)>& keep)
{
    const size_t count = listedCount(table, goodsCount);
    if (!adopt()) {
        if (!m_worker.joinable())
            start(table, count);
        if (!adopt())
            return std::nullopt;
    }
    std::vector<Cells>& texts = m_made.texts;
    std::vector<qint32>& order = m_made.order;
    // Goods past the end of the table leave; new goods come in.
    if (count < texts.size()) {
        std::erase_if(order, [&](qint32 c) { return size_t(c) > count; });
        texts.resize(count);
    } else if (count > texts.size()) {
        if (tooMany(count - texts.size(), count)) {
            start(table, count);
            return adopt() ? codes(table, goodsCount, keep) : std::nullopt;
        }
        std::vector<qint32> added;
        for (size_t c = texts.size() + 1; c <= count; ++c) {
            texts.push_back(cellsOf(table[c]));
            added.push_back(qint32(c));
        }
        place(std::move(added));
    }

    // The filter and the check run in code order, through the table as it lies in memory.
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
            return adopt() ? codes(table, goodsCount, keep) : std::nullopt;
        }
        std::vector<bool> out(count + 1, false);
        for (qint32 c : changed) {
            out[size_t(c)] = true;
            texts[size_t(c - 1)] = cellsOf(table[size_t(c)]);
        }
        std::erase_if(order, [&](qint32 c) { return out[size_t(c)]; });
        place(std::move(changed));
    }
    std::vector<qint32> listed;
    for (qint32 c : order) {
        if (kept[size_t(c)])
            listed.push_back(c);
    }
    return listed;
}
