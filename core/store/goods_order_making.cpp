#include "store/goods_order_made.h"

#include "store/processors.h"

#include <QScopeGuard>
#include <algorithm>

namespace goodsorder {

namespace {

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
// `keepLeadKeys`, the group keeps the lead keys. Told to stop or failing, the group is left pending.
void makeList(Group& group, const SharedCells& copy, bool keepLeadKeys, const std::atomic<bool>& cancel)
{
    auto pending = qScopeGuard([&] { settle(group, Pending); });
    const size_t parts = partsOf(group.members.size());
    SortKeys keys;
    std::vector<Run> doubts;
    std::vector<qint32> lead = sortBy(leadText, copy, group.members, parts, keys, doubts, cancel);
    if (cancel.load())
        return;
    group.orders[GoodsOrder::GoodsList] =
        settled(GoodsOrder::GoodsList, copy, std::move(lead), doubts, parts, cancel);
    if (cancel.load())
        return;
    group.doubts = std::move(doubts);
    if (keepLeadKeys)
        group.leadKeys = std::move(keys);
    pending.dismiss();
    settle(group, Listed);
}

// Makes the stock report's order of a group this thread claimed, from the goods list's: both texts
// begin with the lead text, so they differ only in the runs the lead keys left in doubt, and elsewhere
// only where all but the last texts are equal.
void makeReport(Group& group, const SharedCells& copy, const std::atomic<bool>& cancel)
{
    auto listed = qScopeGuard([&] { settle(group, Listed); });
    const size_t parts = partsOf(group.members.size());
    const std::vector<qint32>& list = group.orders[GoodsOrder::GoodsList];
    group.orders[GoodsOrder::StockReport] =
        group.doubts ? settled(GoodsOrder::StockReport, copy, list, *group.doubts, parts, cancel)
                     : mended(GoodsOrder::StockReport, copy, group.members, list, parts, cancel);
    if (cancel.load())
        return;
    listed.dismiss();
    settle(group, Done);
}

// Makes what is left of a group where no other thread is making it.
void advance(Group& group, const SharedCells& copy, const std::atomic<bool>& cancel)
{
    if (claim(group, Pending, Working))
        makeList(group, copy, true, cancel);
    if (!cancel.load() && claim(group, Listed, Reporting))
        makeReport(group, copy, cancel);
}

} // namespace

void settleGrouping(Made& made, bool grouped)
{
    made.grouping.store(grouped ? Made::Grouped : Made::GroupingFailed, std::memory_order_release);
    made.grouping.notify_all();
}

void CategoriesMet::meet(const QString& category)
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

void groupGoods(Made& made, const std::vector<CategoriesMet>& parts, size_t count)
{
    // Room for new goods, as the table keeps.
    made.groupOf.reserve(count + count / 2);
    made.groupOf.resize(count);
    // The groups are numbered as the goods first meet them. Each part's goods then go to the places
    // in their groups that the parts before it leave, so the parts are placed side by side and every
    // group's members stay ascending.
    std::vector<std::vector<qint32>> groupsOf(parts.size());
    std::vector<std::vector<size_t>> places(parts.size());
    onThreads(parts.size(), [&](size_t p) {
        places[p].assign(parts[p].categories.size(), 0);
        for (qint32 entry : parts[p].of)
            ++places[p][size_t(entry)];
    });
    std::vector<size_t> firstCode(parts.size());
    std::vector<size_t> sizes;
    size_t c = 1;
    for (size_t p = 0; p < parts.size(); ++p) {
        firstCode[p] = c;
        c += parts[p].of.size();
        for (const QString& category : parts[p].categories)
            groupsOf[p].push_back(made.groupFor(category));
        sizes.resize(made.groups.size(), 0);
        for (size_t e = 0; e < places[p].size(); ++e) {
            const size_t g = size_t(groupsOf[p][e]);
            sizes[g] += std::exchange(places[p][e], sizes[g]);
        }
    }
    for (size_t g = 0; g < sizes.size(); ++g)
        made.groups[g]->members.resize(sizes[g]);
    onThreads(parts.size(), [&](size_t p) {
        qint32 code = qint32(firstCode[p]);
        for (qint32 entry : parts[p].of) {
            const qint32 g = groupsOf[p][size_t(entry)];
            made.groupOf[size_t(code - 1)] = g;
            made.groups[size_t(g)]->members[places[p][size_t(entry)]++] = code;
            ++code;
        }
    });
}

void makeOrAwait(Group& group, GoodsOrder::Sort sort, const SharedCells& copy, bool keepLeadKeys,
                 const std::atomic<bool>& cancel)
{
    while (!cancel.load()) {
        const int state = group.state.load(std::memory_order_acquire);
        if (ready(state, sort))
            return;
        if (state == Working || state == Reporting)
            group.state.wait(state, std::memory_order_acquire);
        else if (state == Pending && claim(group, Pending, Working))
            makeList(group, copy, keepLeadKeys, cancel);
        else if (state == Listed && claim(group, Listed, Reporting))
            makeReport(group, copy, cancel);
    }
}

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
            advance(*group, made.texts, cancel);
    }
    std::atomic<size_t> next{0};
    onThreads(partsOf(made.texts.size()), [&](size_t) {
        for (size_t i; !cancel.load() && (i = next++) < bySize.size();) {
            if (!large(*bySize[i]))
                advance(*bySize[i], made.texts, cancel);
        }
    });
    // What the caller's thread made or is making of a group is done before the keys are read.
    for (Group* group : bySize)
        makeOrAwait(*group, GoodsOrder::StockReport, made.texts, true, cancel);
    if (cancel.load())
        return;
    const size_t n = made.texts.size();
    std::vector<SortKey> keys(n);
    for (Group* group : bySize) {
        for (size_t i = 0; i < group->members.size(); ++i)
            keys[size_t(group->members[i] - 1)] = group->leadKeys[i];
    }
    std::vector<Run> doubts;
    std::vector<qint32> lead = sortedPositions(keys, partsOf(n), doubts, cancel);
    keys = {};
    for (Group* group : bySize) {
        group->leadKeys = {};
        group->doubts.reset();
    }
    for (qint32& e : lead)
        ++e;
    made.all = settled(GoodsOrder::StockReport, made.texts, std::move(lead), doubts, partsOf(n), cancel);
    // Room for new goods, so that the first does not move the whole order on the caller's thread.
    made.all.reserve(n + n / 2);
    made.allMade = !cancel.load();
}

} // namespace goodsorder
