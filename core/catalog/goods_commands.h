#pragma once

#include <QDateTime>
#include <QtGlobal>

struct AppState;
struct GoodsItem;

// The commands on single goods items: new goods, editing and deletion, each written through at once.
namespace goodscommands {

enum class GoodsAdded {
    Added,        // in the table and stored
    SaveFailed,   // the store could not take the item; the table is as it was before
    LimitReached, // no code left: nothing changed
    NoPrices,     // a price text is empty: nothing changed
};

// The typed item under the next code in the current category; its category and code are set here.
GoodsAdded addGoods(AppState& state, GoodsItem typed);

// The typed texts into the item of this code (category and code stay), rewritten in place; a new
// stock is logged as a movement of its own, made at `when`, together with the rewrite.
// A failed write throws SkladixError, with the item in memory put back to what the file holds.
void editGoods(AppState& state, qint32 code, const GoodsItem& typed, const QDateTime& when);

// Marks the item of this code deleted and rewrites it. An unknown code or a failed write throws, with
// the item in memory put back to what the file holds.
void deleteGoods(AppState& state, qint32 code);

} // namespace goodscommands
