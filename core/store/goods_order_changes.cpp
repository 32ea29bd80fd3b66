/*
 * Keeps finished orders in step with a changed table by moving single codes instead of sorting
 * everything again. movedCodes finds goods whose category no longer matches their group; replace
 * takes changed codes out through takeOut, renews their texts and groups, and puts them back
 * through putIn. The editing functions take no lock, so GoodsOrder calls them only once no worker
 * is running.
 */
#include "store/goods_order_made.h"

#include "store/processors.h"

#include <algorithm>
#include <functional>
#include <map>

namespace goodsorder {

namespace {

// Puts the codes in by binary search. An order stays sorted by the texts each code was placed by, so
// goods not placed yet cannot break the search.
void place(GoodsOrder::Sort sort, const SharedCells& texts, std::vector<qint32>& order,
           const std::vector<qint32>& codes)
{
    WholeTextLess less(sort, texts);
    for (qint32 c : codes)
        order.insert(std::lower_bound(order.begin(), order.end(), c, std::ref(less)), c);
}

} // namespace

void putIn(Made& made, const std::vector<qint32>& codes)
{
    std::map<qint32, std::vector<qint32>> byGroup;
    for (qint32 c : codes)
        byGroup[made.groupOf[size_t(c - 1)]].push_back(c);
    for (const auto& [g, its] : byGroup) {
        Group& group = *made.groups[size_t(g)];
        group.doubts.reset();
        for (qint32 c : its)
            group.members.insert(std::lower_bound(group.members.begin(), group.members.end(), c), c);
        for (GoodsOrder::Sort sort : {GoodsOrder::GoodsList, GoodsOrder::StockReport}) {
            // An order not made yet is skipped: it will be made from members, which already holds
            // the new codes.
            if (ready(group.state.load(), sort))
                place(sort, made.texts, group.orders[sort], its);
        }
    }
    if (made.allMade)
        place(GoodsOrder::StockReport, made.texts, made.all, codes);
}

void takeOut(Made& made, const std::vector<qint32>& codes, const std::function<bool(qint32)>& out)
{
    std::vector<qint32> groups;
    groups.reserve(codes.size());
    for (qint32 c : codes)
        groups.push_back(made.groupOf[size_t(c - 1)]);
    // Each group is swept once however many of its codes leave: groups 3, 1, 3 become 1, 3.
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    for (qint32 g : groups) {
        Group& group = *made.groups[size_t(g)];
        group.doubts.reset();
        std::erase_if(group.members, out);
        for (std::vector<qint32>& order : group.orders)
            std::erase_if(order, out);
    }
    if (made.allMade)
        std::erase_if(made.all, out);
}

void replace(Made& made, const std::vector<GoodsItem>& table, const std::vector<qint32>& codes)
{
    // This must come first: takeOut finds the old groups through groupOf, and a text changed while
    // its code is still in an order would break the binary search in place.
    takeOut(made, codes, [&](qint32 c) { return std::binary_search(codes.begin(), codes.end(), c); });
    for (qint32 c : codes) {
        made.texts.edit(size_t(c - 1)) = cellsOf(table[size_t(c)]);
        made.groupOf[size_t(c - 1)] = made.groupFor(table[size_t(c)].Category);
    }
    putIn(made, codes);
}

std::vector<qint32> movedCodes(const Made& made, const std::vector<GoodsItem>& table)
{
    // Reading one text of every item is bound by the memory's speed: a long table is read on several
    // threads at once, each fetching items ahead.
    const size_t n = made.groupOf.size();
    const size_t parts = n >= 64 * 1024 ? partsFor(MostParts) : 1;
    std::vector<std::vector<qint32>> moved(parts);
    onThreads(parts, [&](size_t p) {
        for (size_t c = border(n, parts, p) + 1; c <= border(n, parts, p + 1); ++c) {
            // The cap at n keeps the prefetch inside the table for the last 32 codes.
            __builtin_prefetch(&table[std::min(c + 32, n)]);
            if (made.moved(c, table[c]))
                moved[p].push_back(qint32(c));
        }
    });
    // Parts cover rising ranges of codes, so joining them in part order keeps the result
    // ascending, as the binary search in GoodsOrder::listed needs.
    for (size_t p = 1; p < parts; ++p)
        moved[0].insert(moved[0].end(), moved[p].begin(), moved[p].end());
    return std::move(moved[0]);
}

} // namespace goodsorder
