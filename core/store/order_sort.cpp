#include "store/order_sort.h"

#include "store/grid_sort.h"
#include "store/processors.h"
#include "store/stock_amount.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

namespace goodsorder {

namespace {

constexpr int NameColumn = 1;

// The cells of an entry and their texts lie apart in memory, and an order visits them out of their
// place: asked for some entries ahead, they are at hand by their turn.
void fetchAhead(const SharedCells& copy, const qint32* codes, size_t i, size_t end)
{
    constexpr size_t CellsAhead = 16;
    constexpr size_t TextsAhead = 8;
    if (i + CellsAhead < end) {
        for (const QString& cell : copy[size_t(codes[i + CellsAhead] - 1)])
            __builtin_prefetch(&cell);
    }
    if (i + TextsAhead < end) {
        for (const QString& cell : copy[size_t(codes[i + TextsAhead] - 1)])
            __builtin_prefetch(cell.constData());
    }
}

// Keys of the texts of codes[begin, end), at the same positions, into the blocks of part `part`.
void makeKeys(const TextOf& textOf, const SharedCells& copy, const std::vector<qint32>& codes, size_t begin,
              size_t end, size_t part, const KeyCollator& collator, SortKeys& keys)
{
    QString text;
    for (size_t i = begin; i < end; ++i) {
        fetchAhead(copy, codes.data(), i, end);
        textOf(text, copy[size_t(codes[i] - 1)]);
        beforeSortKey();
        keys.make(part, i, collator, text);
    }
}

constexpr uint32_t HeadSize = 8;

// A key with its position, sorted side by side: its first bytes, as a number, tell most keys apart
// without reading the key.
struct Ranked
{
    uint64_t head;
    const uint8_t* bytes;
    uint32_t size;
    qint32 position;

    SortKey key() const { return {bytes, size}; }
};

Ranked rankedOf(SortKey key, qint32 position)
{
    uint8_t first[HeadSize] = {};
    std::memcpy(first, key.bytes, std::min(key.size, HeadSize));
    uint64_t head = 0;
    for (uint8_t b : first)
        head = head << 8 | b;
    return {head, key.bytes, key.size, position};
}

bool operator<(const Ranked& a, const Ranked& b)
{
    if (a.head != b.head)
        return a.head < b.head;
    // Equal heads holding the 0 that ends one key end both there: the keys are equal.
    if (a.size > HeadSize && b.size > HeadSize) {
        const int c =
            std::memcmp(a.bytes + HeadSize, b.bytes + HeadSize, std::min(a.size, b.size) - HeadSize);
        if (c != 0)
            return c < 0;
        if (a.size != b.size)
            return a.size < b.size;
    }
    return a.position < b.position;
}

// How many of the first k entries of the merge of the sorted a[0, na) and b[0, nb) come from a, no
// two entries being equal.
size_t fromFirst(const Ranked* a, size_t na, const Ranked* b, size_t nb, size_t k)
{
    size_t lo = k > nb ? k - nb : 0;
    size_t hi = std::min(k, na);
    while (lo < hi) {
        const size_t i = (lo + hi) / 2;
        if (a[i] < b[k - i - 1])
            lo = i + 1;
        else
            hi = i;
    }
    return lo;
}

// Merges the sorted runs of `parts` equal parts of the order into one, pairs side by side. Each
// thread writes its own slice of every round's output, so the last merges, of few long runs, are
// shared out too.
void mergeRuns(std::vector<Ranked>& order, size_t parts)
{
    const size_t n = order.size();
    std::vector<Ranked> merged(n);
    for (size_t width = 1; width < parts; width *= 2) {
        const size_t pairs = (parts + 2 * width - 1) / (2 * width);
        onThreads(parts, [&](size_t t) {
            const size_t from = border(n, parts, t);
            const size_t to = border(n, parts, t + 1);
            for (size_t pair = 0; pair < pairs; ++pair) {
                const size_t first = border(n, parts, pair * 2 * width);
                const size_t mid = border(n, parts, std::min(parts, pair * 2 * width + width));
                const size_t last = border(n, parts, std::min(parts, pair * 2 * width + 2 * width));
                const size_t begin = std::max(first, from);
                const size_t end = std::min(last, to);
                if (begin >= end)
                    continue;
                const Ranked* a = order.data() + first;
                const Ranked* b = order.data() + mid;
                const size_t na = mid - first;
                const size_t nb = last - mid;
                const size_t ia = fromFirst(a, na, b, nb, begin - first);
                const size_t ja = fromFirst(a, na, b, nb, end - first);
                std::merge(a + ia, a + ja, b + (begin - first - ia), b + (end - first - ja),
                           merged.begin() + qsizetype(begin));
            }
        });
        order.swap(merged);
    }
}

// Sorts part p of the keys' positions into `ranked`, at the same place.
template <typename Keys> void sortPart(const Keys& keys, size_t parts, size_t p, std::vector<Ranked>& ranked)
{
    const size_t n = keys.size();
    const size_t begin = border(n, parts, p);
    const size_t end = border(n, parts, p + 1);
    for (size_t i = begin; i < end; ++i)
        ranked[i] = rankedOf(keys[i], qint32(i));
    std::sort(ranked.begin() + qsizetype(begin), ranked.begin() + qsizetype(end));
}

// The runs in doubt of an order by lead keys. A border between two entries is sure when no entry
// before it has a first level that begins the first level of the one after it: then every entry
// before differs in its first level from every entry after, before either level ends.
std::vector<Run> doubtsOf(const std::vector<Ranked>& ranked, size_t parts)
{
    const size_t n = ranked.size();
    std::vector<char> differ(n, 0);
    onThreads(parts, [&](size_t p) {
        for (size_t i = std::max<size_t>(border(n, parts, p), 1); i < border(n, parts, p + 1); ++i)
            differ[i] = char(firstLevelsDiffer(ranked[i - 1].key(), ranked[i].key()));
    });
    std::vector<Run> doubts;
    // Entries whose first levels begin the first level of every one since, the shortest first.
    std::vector<size_t> beginning;
    size_t start = 0;
    for (size_t i = 1; i < n; ++i) {
        if (!differ[i])
            beginning.push_back(i - 1);
        while (!beginning.empty() && !firstLevelBegins(ranked[beginning.back()].key(), ranked[i].key()))
            beginning.pop_back();
        if (!differ[i] || !beginning.empty())
            continue;
        if (i - start > 1)
            doubts.push_back({start, i});
        start = i;
    }
    if (n - start > 1)
        doubts.push_back({start, n});
    return doubts;
}

// Makes the keys of the codes' texts at their positions, and sorts each part of them into `ranked`.
// The keys are made in pieces that each thread takes as it is free, so that a thread slowed by others
// on a busy machine makes fewer; each part is then sorted by the next free thread once its keys are
// made. False when told to stop.
bool sortedParts(const TextOf& textOf, const SharedCells& copy, const std::vector<qint32>& codes,
                 size_t parts, SortKeys& keys, std::vector<Ranked>& ranked, const std::atomic<bool>& cancel)
{
    constexpr size_t Piece = 1024;
    const size_t n = codes.size();
    keys = SortKeys(n, parts);
    ranked.resize(n);
    // The pieces of part p are [firstPiece[p], firstPiece[p + 1]).
    std::vector<size_t> firstPiece(parts + 1, 0);
    for (size_t p = 0; p < parts; ++p)
        firstPiece[p + 1] =
            firstPiece[p] + (border(n, parts, p + 1) - border(n, parts, p) + Piece - 1) / Piece;
    const auto partOf = [&](size_t piece) {
        return size_t(std::upper_bound(firstPiece.begin(), firstPiece.end(), piece) - firstPiece.begin()) - 1;
    };
    std::vector<std::atomic<size_t>> made(parts); // pieces of each part made, or given up
    std::atomic<size_t> nextPiece{0};
    std::atomic<size_t> nextPart{0};
    std::atomic<bool> failed{false};
    std::vector<char> sorted(parts, 0);
    const auto count = [&](size_t p) {
        ++made[p];
        made[p].notify_all();
    };
    onThreads(parts, [&](size_t t) {
        const KeyCollator collator(gridCollator());
        for (size_t piece; (piece = nextPiece++) < firstPiece[parts];) {
            const size_t p = partOf(piece);
            const size_t begin = border(n, parts, p) + (piece - firstPiece[p]) * Piece;
            const size_t end = std::min(border(n, parts, p + 1), begin + Piece);
            // Counted when it fails too: every piece taken is counted, so no thread waits for ever.
            try {
                if (!failed.load() && !cancel.load(std::memory_order_relaxed))
                    makeKeys(textOf, copy, codes, begin, end, t, collator, keys);
            } catch (...) {
                failed = true;
                count(p);
                throw;
            }
            count(p);
        }
        for (size_t p; (p = nextPart++) < parts;) {
            for (size_t m; (m = made[p].load()) < firstPiece[p + 1] - firstPiece[p];)
                made[p].wait(m);
            if (failed.load() || cancel.load())
                return;
            sortPart(keys, parts, p, ranked);
            sorted[p] = 1;
        }
    });
    return std::count(sorted.begin(), sorted.end(), 0) == 0;
}

std::vector<qint32> mergedPositions(std::vector<Ranked>& ranked, size_t parts, std::vector<Run>& doubts)
{
    mergeRuns(ranked, parts);
    doubts = doubtsOf(ranked, parts);
    std::vector<qint32> order(ranked.size());
    for (size_t i = 0; i < ranked.size(); ++i)
        order[i] = ranked[i].position;
    return order;
}

// Puts the entries in the order of the sort's whole texts, equal texts by code, by moving each back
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
        fetchAhead(copy, order, p, size);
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
bool repairBy(GoodsOrder::Sort sort, const SharedCells& copy, std::vector<qint32>& order, size_t parts,
              const std::atomic<bool>& cancel)
{
    const size_t n = order.size();
    std::vector<char> done(parts, 0);
    onThreads(parts, [&](size_t p) {
        const size_t first = border(n, parts, p);
        done[p] = char(repairRun(sort, copy, order.data() + first, border(n, parts, p + 1) - first, cancel));
    });
    if (std::count(done.begin(), done.end(), 0) > 0)
        return false;
    WholeTextLess wholeLess(sort, copy);
    const auto less = std::ref(wholeLess);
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

} // namespace

GoodsCells cellsOf(const GoodsItem& item)
{
    return {item.Code, item.Name, item.Qty, item.Showcase, item.Supplier, item.PurchasePrice};
}

void sortText(GoodsOrder::Sort sort, QString& text, const GoodsCells& cells)
{
    if (sort == GoodsOrder::GoodsList) {
        makeSortText(text, std::span(cells.data(), 5), NameColumn);
        return;
    }
    // As makeSortText of the row with the amount last, without copying the cells: many goods share a
    // quantity's or a place's buffer, and copies on several threads would all write its count.
    const auto amount = stockAmount(cells[5], cells[2]);
    text.resize(0);
    text += cells[NameColumn];
    text += u'@';
    for (size_t i = 0; i < 4; ++i) {
        text += cells[i];
        text += u"\r\n";
    }
    if (amount)
        text += numbers::general(*amount);
    text += u"\r\n";
}

WholeTextLess::WholeTextLess(GoodsOrder::Sort sort, const SharedCells& texts)
    : m_sort(sort), m_texts(texts), m_collator(gridCollator())
{
}

bool WholeTextLess::operator()(qint32 x, qint32 y)
{
    sortText(m_sort, m_a, m_texts[size_t(x - 1)]);
    sortText(m_sort, m_b, m_texts[size_t(y - 1)]);
    const int cmp = m_collator.compare(m_a, m_b);
    return cmp < 0 || (cmp == 0 && x < y);
}

bool same(const QString& copy, const QString& text)
{
    return (copy.constData() == text.constData() && copy.size() == text.size()) || copy == text;
}

bool same(const GoodsCells& copy, const GoodsItem& item)
{
    return same(copy[0], item.Code) && same(copy[1], item.Name) && same(copy[2], item.Qty) &&
           same(copy[3], item.Showcase) && same(copy[4], item.Supplier) && same(copy[5], item.PurchasePrice);
}

void leadText(QString& text, const GoodsCells& cells)
{
    // Not clear(), which gives the buffer back: the text is made again for every row.
    text.resize(0);
    text += cells[1];
    text += u'@';
    text += cells[0];
    text += u"\r\n";
}

size_t partsOf(size_t n)
{
    return n >= GoodsOrder::BackgroundSize ? partsFor(MostParts) : 1;
}

size_t border(size_t n, size_t parts, size_t p)
{
    return n * p / parts;
}

std::vector<qint32> sortedPositions(const std::vector<SortKey>& keys, size_t parts, std::vector<Run>& doubts,
                                    const std::atomic<bool>& cancel)
{
    std::vector<Ranked> ranked(keys.size());
    onThreads(parts, [&](size_t p) { sortPart(keys, parts, p, ranked); });
    if (cancel.load())
        return {};
    return mergedPositions(ranked, parts, doubts);
}

std::vector<qint32> sortBy(const TextOf& textOf, const SharedCells& copy, const std::vector<qint32>& codes,
                           size_t parts, SortKeys& keys, std::vector<Run>& doubts,
                           const std::atomic<bool>& cancel)
{
    std::vector<Ranked> ranked;
    if (!sortedParts(textOf, copy, codes, parts, keys, ranked, cancel))
        return {};
    std::vector<qint32> order = mergedPositions(ranked, parts, doubts);
    for (qint32& e : order)
        e = codes[size_t(e)];
    return order;
}

std::vector<qint32> settled(GoodsOrder::Sort sort, const SharedCells& copy, std::vector<qint32> lead,
                            const std::vector<Run>& doubts, size_t parts, const std::atomic<bool>& cancel)
{
    if (cancel.load())
        return {};
    // Nearly always nothing is in doubt: no threads are started for it.
    if (doubts.empty())
        return lead;
    const size_t n = lead.size();
    // Each thread sorts the runs that begin in its part.
    onThreads(parts, [&](size_t p) {
        WholeTextLess less(sort, copy);
        const auto first = std::lower_bound(doubts.begin(), doubts.end(), border(n, parts, p),
                                            [](const Run& r, size_t at) { return r.begin < at; });
        for (auto r = first; r != doubts.end() && r->begin < border(n, parts, p + 1); ++r) {
            if (cancel.load(std::memory_order_relaxed))
                return;
            std::sort(lead.begin() + qsizetype(r->begin), lead.begin() + qsizetype(r->end), std::ref(less));
        }
    });
    if (cancel.load())
        return {};
    return lead;
}

std::vector<qint32> mended(GoodsOrder::Sort sort, const SharedCells& copy, const std::vector<qint32>& codes,
                           std::vector<qint32> lead, size_t parts, const std::atomic<bool>& cancel)
{
    if (repairBy(sort, copy, lead, parts, cancel))
        return lead;
    if (cancel.load())
        return {};
    SortKeys keys;
    std::vector<Run> doubts;
    return sortBy([sort](QString& text, const GoodsCells& cells) { sortText(sort, text, cells); }, copy,
                  codes, parts, keys, doubts, cancel);
}

} // namespace goodsorder
