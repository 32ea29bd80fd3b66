#include "store/goods_order.h"

#include "store/grid_sort.h"
#include "store/processors.h"
#include "store/stock_amount.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <unordered_map>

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
    // Not clear(), which gives the buffer back: the text is made again for every row.
    text.resize(0);
    text += cells[1];
    text += u'@';
    text += cells[0];
    text += u"\r\n";
}

using TextOf = std::function<void(QString&, const GoodsCells&)>;
// Empty until made: keys filled in place on many threads must not share one placeholder, whose
// reference count every thread would then write.
using Keys = std::vector<std::optional<QCollatorSortKey>>;

// Keys of the texts of codes[begin, end), at the same positions; false when told to stop.
bool makeKeys(const TextOf& textOf, const SharedCells& copy, const std::vector<qint32>& codes, size_t begin,
              size_t end, Keys& keys, const std::atomic<bool>& cancel)
{
    const QCollator collator = gridCollator();
    QString text;
    for (size_t i = begin; i < end; ++i) {
        if ((i & 1023) == 0 && cancel.load(std::memory_order_relaxed))
            return false;
        textOf(text, copy[size_t(codes[i] - 1)]);
        beforeSortKey();
        keys[i].emplace(collator.sortKey(text));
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

// How many of the first k entries of the merge of the sorted a[0, na) and b[0, nb) come from a, no
// two entries being equal.
template <typename Less>
size_t fromFirst(const qint32* a, size_t na, const qint32* b, size_t nb, size_t k, const Less& less)
{
    size_t lo = k > nb ? k - nb : 0;
    size_t hi = std::min(k, na);
    while (lo < hi) {
        const size_t i = (lo + hi) / 2;
        if (less(a[i], b[k - i - 1]))
            lo = i + 1;
        else
            hi = i;
    }
    return lo;
}

// Merges the sorted runs of `parts` equal parts of the order into one, pairs side by side. Each
// thread writes its own slice of every round's output, so the last merges, of few long runs, are
// shared out too.
template <typename Less> void mergeRuns(std::vector<qint32>& order, size_t parts, const Less& less)
{
    const size_t n = order.size();
    std::vector<qint32> merged(n);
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
                const qint32* a = order.data() + first;
                const qint32* b = order.data() + mid;
                const size_t na = mid - first;
                const size_t nb = last - mid;
                const size_t ia = fromFirst(a, na, b, nb, begin - first, less);
                const size_t ja = fromFirst(a, na, b, nb, end - first, less);
                std::merge(a + ia, a + ja, b + (begin - first - ia), b + (end - first - ja),
                           merged.begin() + qsizetype(begin), less);
            }
        });
        order.swap(merged);
    }
}

// The positions of the keys ordered by key, equal keys by position. Each part is sorted on a thread of
// its own, then the parts are merged: the order is the same, for no two entries compare equal.
std::vector<qint32> sortedPositions(const Keys& keys, size_t parts, const std::atomic<bool>& cancel)
{
    const size_t n = keys.size();
    std::vector<qint32> order(n);
    std::iota(order.begin(), order.end(), qint32(0));
    const auto less = [&](qint32 a, qint32 b) {
        const int c = keys[size_t(a)]->compare(*keys[size_t(b)]);
        return c < 0 || (c == 0 && a < b);
    };
    onThreads(parts, [&](size_t p) {
        std::sort(order.begin() + qsizetype(border(n, parts, p)),
                  order.begin() + qsizetype(border(n, parts, p + 1)), less);
    });
    if (cancel.load())
        return {};
    mergeRuns(order, parts, less);
    return order;
}

// The codes, in ascending order, ordered by the keys of their texts, equal keys by code, as the stable
// sort of rows taken in code order leaves them; the keys are left in `keys` at the codes' positions.
// Empty when told to stop.
std::vector<qint32> sortBy(const TextOf& textOf, const SharedCells& copy, const std::vector<qint32>& codes,
                           size_t parts, Keys& keys, const std::atomic<bool>& cancel)
{
    const size_t n = codes.size();
    keys.clear();
    keys.resize(n);
    std::vector<char> whole(parts, 0);
    onThreads(parts, [&](size_t p) {
        whole[p] =
            char(makeKeys(textOf, copy, codes, border(n, parts, p), border(n, parts, p + 1), keys, cancel));
    });
    if (std::count(whole.begin(), whole.end(), 0) > 0)
        return {};
    std::vector<qint32> order = sortedPositions(keys, parts, cancel);
    for (qint32& e : order)
        e = codes[size_t(e)];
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

// The order of the sort over the codes from their lead texts' order: mended by the whole texts where
// they differ, or by the whole texts' keys where it is far off. Empty when told to stop.
std::vector<qint32> mended(GoodsOrder::Sort sort, const SharedCells& copy, const std::vector<qint32>& codes,
                           std::vector<qint32> lead, size_t parts, const std::atomic<bool>& cancel)
{
    if (repairBy(sort, copy, lead, parts, cancel))
        return lead;
    if (cancel.load())
        return {};
    Keys keys;
    return sortBy([sort](QString& text, const GoodsCells& cells) { sortText(sort, text, cells); }, copy,
                  codes, parts, keys, cancel);
}

// Past this many changed goods, making the order anew is quicker than placing each.
bool tooMany(size_t changed, size_t count)
{
    return changed > 1000 && changed > count / 16;
}

// A group is made in two steps: the goods list's order, then from it the stock report's. A thread that
// claims a step makes it; another that needs it waits.
enum GroupState : int { Pending, Working, Listed, Reporting, Done };

bool ready(int state, GoodsOrder::Sort sort)
{
    return sort == GoodsOrder::GoodsList ? state >= Listed : state == Done;
}

} // namespace

// The goods of one category: the codes it had when last listed, and its orders once made.
struct GoodsOrder::Group
{
    QString category;
    std::vector<qint32> members; // ascending
    std::array<std::vector<qint32>, 2> orders;
    std::atomic<int> state{Pending};
};

// What the orders are made of and what they are. While a worker runs, the caller's thread only reads
// it, and makes a group it claimed.
struct GoodsOrder::Made
{
    SharedCells texts;           // the texts each code was placed by, code c at c - 1
    std::vector<qint32> groupOf; // the group of code c at c - 1
    std::vector<std::unique_ptr<Group>> groups;
    QHash<QString, qint32> byCategory;
    Keys keys;               // while the groups are made, the lead key of code c at c - 1
    std::vector<qint32> all; // every code in the stock report's order, once allMade
    bool allMade = false;
    // The worker groups the goods before it makes any order; until then nothing above is read.
    enum GroupingState : int { Grouping, Grouped, GroupingFailed };
    std::atomic<int> grouping{Grouping};

    qint32 groupFor(const QString& category)
    {
        const auto found = byCategory.constFind(category);
        if (found != byCategory.cend())
            return *found;
        const qint32 g = qint32(groups.size());
        groups.push_back(std::make_unique<Group>());
        groups.back()->category = category;
        byCategory.insert(category, g);
        return g;
    }

    Group* find(const QString& category) const
    {
        const auto found = byCategory.constFind(category);
        return found == byCategory.cend() ? nullptr : groups[size_t(*found)].get();
    }

    bool moved(size_t c, const GoodsItem& item) const
    {
        return !same(groups[size_t(groupOf[c - 1])]->category, item.Category);
    }
};

namespace {

using Group = GoodsOrder::Group;
using Made = GoodsOrder::Made;

void settleGrouping(Made& made, bool grouped)
{
    made.grouping.store(grouped ? Made::Grouped : Made::GroupingFailed, std::memory_order_release);
    made.grouping.notify_all();
}

void settle(Group& group, int state)
{
    group.state.store(state, std::memory_order_release);
    group.state.notify_all();
}

bool claim(Group& group, int from, int to)
{
    return group.state.compare_exchange_strong(from, to, std::memory_order_acquire);
}

// Makes the goods list's order of a group this thread claimed, from the lead texts' order; with
// `leadKeys`, leaves the lead keys there at c - 1. Told to stop or failing, the group is left pending.
void makeList(Group& group, const SharedCells& copy, Keys* leadKeys, const std::atomic<bool>& cancel)
{
    auto pending = qScopeGuard([&] { settle(group, Pending); });
    const size_t parts = partsOf(group.members.size());
    Keys keys;
    std::vector<qint32> lead = sortBy(leadText, copy, group.members, parts, keys, cancel);
    if (cancel.load())
        return;
    if (leadKeys) {
        for (size_t i = 0; i < keys.size(); ++i)
            (*leadKeys)[size_t(group.members[i] - 1)] = std::move(keys[i]);
    }
    keys = {};
    group.orders[GoodsOrder::GoodsList] =
        mended(GoodsOrder::GoodsList, copy, group.members, std::move(lead), parts, cancel);
    if (cancel.load())
        return;
    pending.dismiss();
    settle(group, Listed);
}

// Makes the stock report's order of a group this thread claimed, from the goods list's: the two differ
// only where all but the last texts are equal.
void makeReport(Group& group, const SharedCells& copy, const std::atomic<bool>& cancel)
{
    auto listed = qScopeGuard([&] { settle(group, Listed); });
    group.orders[GoodsOrder::StockReport] =
        mended(GoodsOrder::StockReport, copy, group.members, group.orders[GoodsOrder::GoodsList],
               partsOf(group.members.size()), cancel);
    if (cancel.load())
        return;
    listed.dismiss();
    settle(group, Done);
}

// Makes what is left of a group where no other thread is making it.
void advance(Group& group, const SharedCells& copy, Keys* leadKeys, const std::atomic<bool>& cancel)
{
    if (claim(group, Pending, Working))
        makeList(group, copy, leadKeys, cancel);
    if (!cancel.load() && claim(group, Listed, Reporting))
        makeReport(group, copy, cancel);
}

// Until the group's order of the sort is made, by this thread where no other is making it.
void makeOrAwait(Group& group, GoodsOrder::Sort sort, const SharedCells& copy, Keys* leadKeys,
                 const std::atomic<bool>& cancel)
{
    while (!cancel.load()) {
        const int state = group.state.load(std::memory_order_acquire);
        if (ready(state, sort))
            return;
        if (state == Working || state == Reporting)
            group.state.wait(state, std::memory_order_acquire);
        else if (state == Pending && claim(group, Pending, Working))
            makeList(group, copy, leadKeys, cancel);
        else if (state == Listed && claim(group, Listed, Reporting))
            makeReport(group, copy, cancel);
    }
}

// Every group not begun, the largest first: each large one on every thread, then the small ones each
// on a thread of its own, many at once. Then the stock report's order of the whole table, from the
// groups' lead keys.
void makeAll(Made& made, const std::atomic<bool>& cancel)
{
    std::vector<Group*> bySize;
    for (const auto& group : made.groups)
        bySize.push_back(group.get());
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const Group* a, const Group* b) { return a->members.size() > b->members.size(); });
    const auto large = [](const Group& group) { return group.members.size() >= GoodsOrder::BackgroundSize; };
    for (Group* group : bySize) {
        if (!cancel.load() && large(*group))
            advance(*group, made.texts, &made.keys, cancel);
    }
    std::atomic<size_t> next{0};
    onThreads(partsOf(made.texts.size()), [&](size_t) {
        for (size_t i; !cancel.load() && (i = next++) < bySize.size();) {
            if (!large(*bySize[i]))
                advance(*bySize[i], made.texts, &made.keys, cancel);
        }
    });
    // What the caller's thread made or is making of a group is done before the keys are read.
    for (Group* group : bySize)
        makeOrAwait(*group, GoodsOrder::StockReport, made.texts, &made.keys, cancel);
    if (cancel.load())
        return;
    const size_t n = made.texts.size();
    std::vector<qint32> lead = sortedPositions(made.keys, partsOf(n), cancel);
    made.keys = {};
    for (qint32& e : lead)
        ++e;
    std::vector<qint32> codes(n);
    std::iota(codes.begin(), codes.end(), qint32(1));
    made.all = mended(GoodsOrder::StockReport, made.texts, codes, std::move(lead), partsOf(n), cancel);
    // Room for new goods, so that the first does not move the whole order on the caller's thread.
    made.all.reserve(n + n / 2);
    made.allMade = !cancel.load();
}

// The categories of one part of the goods, as the copy met them, so that the worker can group the
// goods without reading the table, which may change once the copy is made.
struct CategoriesMet
{
    std::vector<QString> categories; // in the order first met, held so that their buffers stay
    std::vector<qint32> of;          // of each item of the part, in code order: its entry in categories
    // The goods of a category mostly share one buffer of its name, found without hashing the text.
    std::unordered_map<const QChar*, qint32> byBuffer;
    QHash<QString, qint32> byText;

    void meet(const QString& category)
    {
        const auto known = byBuffer.find(category.constData());
        if (known != byBuffer.end() && same(categories[size_t(known->second)], category)) {
            of.push_back(known->second);
            return;
        }
        auto found = byText.constFind(category);
        if (found == byText.cend()) {
            found = byText.insert(category, qint32(categories.size()));
            categories.push_back(category);
        }
        byBuffer[category.constData()] = *found;
        of.push_back(*found);
    }
};

// Groups the goods 1 .. count by category, in code order, from the parts' categories in part order.
void groupGoods(Made& made, const std::vector<CategoriesMet>& parts, size_t count)
{
    // Room for new goods, as the table keeps.
    made.groupOf.reserve(count + count / 2);
    made.groupOf.resize(count);
    size_t c = 1;
    for (const CategoriesMet& part : parts) {
        std::vector<qint32> groups;
        groups.reserve(part.categories.size());
        for (const QString& category : part.categories)
            groups.push_back(made.groupFor(category));
        for (qint32 entry : part.of) {
            const qint32 g = groups[size_t(entry)];
            made.groupOf[c - 1] = g;
            made.groups[size_t(g)]->members.push_back(qint32(c));
            ++c;
        }
    }
    made.keys.resize(count);
}

// Puts the codes in by binary search. An order stays sorted by the texts each code was placed by, so
// goods not placed yet cannot break the search.
void place(GoodsOrder::Sort sort, const SharedCells& texts, std::vector<qint32>& order,
           const std::vector<qint32>& codes)
{
    const QCollator collator = gridCollator();
    QString a;
    QString b;
    const auto less = [&](qint32 x, qint32 y) {
        sortText(sort, a, texts[size_t(x - 1)]);
        sortText(sort, b, texts[size_t(y - 1)]);
        const int cmp = collator.compare(a, b);
        return cmp < 0 || (cmp == 0 && x < y);
    };
    for (qint32 c : codes)
        order.insert(std::lower_bound(order.begin(), order.end(), c, less), c);
}

// Puts the codes, ascending, whose texts and group are set into their groups and into every order made.
void putIn(Made& made, const std::vector<qint32>& codes)
{
    std::map<qint32, std::vector<qint32>> byGroup;
    for (qint32 c : codes)
        byGroup[made.groupOf[size_t(c - 1)]].push_back(c);
    for (const auto& [g, its] : byGroup) {
        Group& group = *made.groups[size_t(g)];
        for (qint32 c : its)
            group.members.insert(std::lower_bound(group.members.begin(), group.members.end(), c), c);
        for (GoodsOrder::Sort sort : {GoodsOrder::GoodsList, GoodsOrder::StockReport}) {
            if (ready(group.state.load(), sort))
                place(sort, made.texts, group.orders[sort], its);
        }
    }
    if (made.allMade)
        place(GoodsOrder::StockReport, made.texts, made.all, codes);
}

// Takes the codes out of their groups and of every order.
void takeOut(Made& made, const std::vector<qint32>& codes, const std::function<bool(qint32)>& out)
{
    std::vector<qint32> groups;
    groups.reserve(codes.size());
    for (qint32 c : codes)
        groups.push_back(made.groupOf[size_t(c - 1)]);
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    for (qint32 g : groups) {
        Group& group = *made.groups[size_t(g)];
        std::erase_if(group.members, out);
        for (std::vector<qint32>& order : group.orders)
            std::erase_if(order, out);
    }
    if (made.allMade)
        std::erase_if(made.all, out);
}

// Puts the codes, ascending, whose texts or category changed back in their places.
void replace(Made& made, const std::vector<GoodsItem>& table, const std::vector<qint32>& codes)
{
    takeOut(made, codes, [&](qint32 c) { return std::binary_search(codes.begin(), codes.end(), c); });
    for (qint32 c : codes) {
        made.texts.edit(size_t(c - 1)) = cellsOf(table[size_t(c)]);
        made.groupOf[size_t(c - 1)] = made.groupFor(table[size_t(c)].Category);
    }
    putIn(made, codes);
}

// The goods whose category is not their group's, ascending. Reading one text of every item is bound by
// the memory's speed: a long table is read on several threads at once, each fetching items ahead.
std::vector<qint32> movedCodes(const Made& made, const std::vector<GoodsItem>& table)
{
    const size_t n = made.groupOf.size();
    const size_t parts = n >= 64 * 1024 ? partsFor(MostParts) : 1;
    std::vector<std::vector<qint32>> moved(parts);
    onThreads(parts, [&](size_t p) {
        for (size_t c = border(n, parts, p) + 1; c <= border(n, parts, p + 1); ++c) {
            __builtin_prefetch(&table[std::min(c + 32, n)]);
            if (made.moved(c, table[c]))
                moved[p].push_back(qint32(c));
        }
    });
    for (size_t p = 1; p < parts; ++p)
        moved[0].insert(moved[0].end(), moved[p].begin(), moved[p].end());
    return std::move(moved[0]);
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
    Keys keys;
    std::vector<qint32> lead = sortBy(leadText, texts, codes, parts, keys, never);
    keys = {};
    return mended(sort, texts, codes, std::move(lead), parts, never);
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
    // it is done.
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
            parts->clear();
            settleGrouping(*made, true);
            makeAll(*made, m_cancel);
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
    makeOrAwait(*group, sort, made.texts, &made.keys, m_cancel);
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
    makeOrAwait(*group, sort, made.texts, nullptr, m_cancel);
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
