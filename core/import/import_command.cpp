/*
 * Carries a finished plan over to the goods table in memory, then hands the store one bundle with
 * the changed codes, the items as they were and the stock movements. Updates come before
 * additions, so the first codes of the bundle pair with asRead one to one and the rest are new
 * items. The store is called last, when the table already holds the new state.
 */
#include "import/import_command.h"

#include "store/app_state.h"
#include "store/clock.h"
#include "store/cp1251.h"
#include "store/error.h"
#include "store/goods_record.h"
#include "store/numbers.h"
#include "store/storage.h"

#include <cassert>

namespace goodsimport {

namespace {

// The stock as the goods file keeps it.
QString storedQty(const GoodsItem& item)
{
    return item.Qty.left(goodsrecord::Qty.chars());
}

Movement movement(const QDateTime& when, const QString& kind, const GoodsItem& item, const QString& was)
{
    const QString now = storedQty(item);
    const auto from = numbers::parseWhole(was.isEmpty() ? QStringLiteral("0") : was);
    const auto to = numbers::parseWhole(now);
    // From "5" to "12" the change is 7, and an empty old stock counts as 0. If either text is no
    // whole number the change stays empty, while both texts are still logged.
    const QString change = from && to ? QString::number(qint64(*to) - *from) : QString();
    return {dateText(when), timeText(when), kind, item.Code, change, was, now, item.PurchasePrice, {},
            MovementReason};
}

} // namespace

Imported apply(AppState& state, const Plan& plan, const QString& category, const QDateTime& when)
{
    assert(plan.refused.empty());
    Storage::GoodsImport stored;
    stored.asRead.reserve(plan.updates.size());

    for (const Update& update : plan.updates) {
        GoodsItem& item = state.item(update.code);
        stored.asRead.push_back(item);
        const QString was = storedQty(item);
        item = update.item;
        stored.codes.push_back(update.code);
        if (storedQty(item) != was)
            stored.movements.push_back(movement(when, movementkind::Edit, item, was));
    }
    const QString bounded = cp1251::bounded(category, GoodsItem::SlotChars);
    state.GoodsTable.reserve(state.GoodsTable.size() + plan.added.size());
    for (const GoodsItem& added : plan.added) {
        GoodsItem item = added;
        item.Category = bounded;
        // The code has to equal the index push_back gives the item, because plan finds goods by
        // GoodsTable[code]. With a GoodsCount of 10, the first new item gets code 10 and the
        // second 11.
        item.Code = QString::number(state.GoodsCount);
        state.GoodsTable.push_back(std::move(item));
        stored.codes.push_back(state.GoodsCount);
        ++state.GoodsCount;
        const GoodsItem& now = state.GoodsTable.back();
        const auto qty = numbers::parseWhole(storedQty(now));
        if (qty && *qty != 0)
            stored.movements.push_back(movement(when, movementkind::Edit, now, QStringLiteral("0")));
    }

    state.storage().importGoods(state, stored);
    return {plan.updates.size(), plan.added.size()};
}

} // namespace goodsimport
