#pragma once

#include "store/goods_order.h"
#include "store/order_sort.h"

#include <QHash>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace goodsorder {

// A group is made in two steps: the goods list's order, then from it the stock report's. A thread that
// claims a step makes it; another that needs it waits.
enum GroupState : int { Pending, Working, Listed, Reporting, Done };

inline bool ready(int state, GoodsOrder::Sort sort)
{
    return sort == GoodsOrder::GoodsList ? state >= Listed : state == Done;
}

} // namespace goodsorder

// The goods of one category: the codes it had when last listed, and its orders once made.
struct GoodsOrder::Group
{
    QString category;
    std::vector<qint32> members; // ascending
    std::array<std::vector<qint32>, 2> orders;
    std::atomic<int> state{goodsorder::Pending};
    SortKeys leadKeys; // while the orders are made, the lead keys of the members, in their order
    // The runs of the goods list's order that the lead keys left in doubt, while it is as made.
    std::optional<std::vector<goodsorder::Run>> doubts;
};

// What the orders are made of and what they are. While a worker runs, the caller's thread only reads
// it, and makes a group it claimed.
struct GoodsOrder::Made
{
    SharedCells texts;           // the texts each code was placed by, code c at c - 1
    std::vector<qint32> groupOf; // the group of code c at c - 1
    std::vector<std::unique_ptr<Group>> groups;
    QHash<QString, qint32> byCategory;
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
        return !goodsorder::same(groups[size_t(groupOf[c - 1])]->category, item.Category);
    }
};

// Making the groups' orders (goods_order_making.cpp) and keeping them up to date with the table
// (goods_order_changes.cpp).
namespace goodsorder {

using Group = GoodsOrder::Group;
using Made = GoodsOrder::Made;

// The categories of one part of the goods, as the copy met them, so that the worker can group the
// goods without reading the table, which may change once the copy is made.
struct CategoriesMet
{
    std::vector<QString> categories; // in the order first met, held so that their buffers stay
    std::vector<qint32> of;          // of each item of the part, in code order: its entry in categories
    // The goods of a category mostly share one buffer of its name, found without hashing the text.
    std::unordered_map<const QChar*, qint32> byBuffer;
    QHash<QString, qint32> byText;

    void meet(const QString& category);
};

// Groups the goods 1 .. count by category, in code order, from the parts' categories in part order.
void groupGoods(Made& made, const std::vector<CategoriesMet>& parts, size_t count);

// Tells whoever waits for the grouping that it is done, or failed.
void settleGrouping(Made& made, bool grouped);

// Until the group's order of the sort is made, by this thread where no other is making it; with
// `keepLeadKeys`, the group keeps the lead keys of its members for the order of the whole table.
void makeOrAwait(Group& group, GoodsOrder::Sort sort, const SharedCells& copy, bool keepLeadKeys,
                 const std::atomic<bool>& cancel);

// Every group not begun, the largest first: each large one on every thread, then the small ones each
// on a thread of its own, many at once. Then the stock report's order of the whole table, from the
// groups' lead keys.
void makeAll(Made& made, const std::atomic<bool>& cancel);

// Puts the codes, ascending, whose texts and group are set into their groups and into every order made.
void putIn(Made& made, const std::vector<qint32>& codes);

// Takes the codes out of their groups and of every order.
void takeOut(Made& made, const std::vector<qint32>& codes, const std::function<bool(qint32)>& out);

// Puts the codes, ascending, whose texts or category changed back in their places.
void replace(Made& made, const std::vector<GoodsItem>& table, const std::vector<qint32>& codes);

// The goods whose category is not their group's, ascending.
std::vector<qint32> movedCodes(const Made& made, const std::vector<GoodsItem>& table);

} // namespace goodsorder
