/*
 * Each command changes the item in the in-memory table first and then has the storage write it,
 * since the storage takes the new values from the state. Edits and deletions therefore copy the
 * item beforehand; the copy goes to the storage too and is what a failed write falls back to. An
 * edit takes one of two paths: a plain rewrite, or a stock change with its movement when the
 * stored quantity text differs.
 */
#include "catalog/goods_commands.h"

#include "store/app_state.h"
#include "store/clock.h"
#include "store/cp1251.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/goods_record.h"
#include "store/numbers.h"
#include "store/storage.h"

namespace goodscommands {

GoodsAdded addGoods(AppState& state, GoodsItem typed)
{
    if (state.GoodsCount >= goodsfile::GoodsCountLimit)
        return GoodsAdded::LimitReached;
    if (typed.PurchasePrice.isEmpty() || typed.WholesalePrice.isEmpty() || typed.RetailPrice.isEmpty())
        return GoodsAdded::NoPrices;
    typed.Category = cp1251::bounded(state.CurrentCategory, GoodsItem::SlotChars);
    // The code is the count before it goes up: at a count of 5 the item gets code 5 and the count
    // becomes 6.
    typed.Code = QString::number(state.GoodsCount);
    state.GoodsTable.push_back(std::move(typed));
    ++state.GoodsCount;
    return state.storage().appendGoods(state) ? GoodsAdded::Added : GoodsAdded::SaveFailed;
}

namespace {

// Rewrites the item of this code; when the file does not take it, the item is put back as it was, so
// that memory and the list keep what the file holds, and the error is thrown on.
void rewrite(AppState& state, qint32 code, const GoodsItem& before)
{
    try {
        state.storage().rewriteGoods(state, code, before);
    } catch (const SkladixError&) {
        state.item(code) = before;
        throw;
    }
}

} // namespace

namespace {

// An edit that changes the stock, stored with its movement.
void rewriteWithMovement(AppState& state, qint32 code, const GoodsItem& before, const QDateTime& when)
{
    const GoodsItem& item = state.item(code);
    const QString was = before.Qty.left(goodsrecord::Qty.chars());
    const QString now = item.Qty.left(goodsrecord::Qty.chars());
    const auto from = numbers::parseWhole(was);
    const auto to = numbers::parseWhole(now);
    // Widened to 64 bits before subtracting. From "5" to "3" gives "-2"; when either text is no
    // whole number the change stays empty, and both texts are still logged.
    const QString change = from && to ? QString::number(qint64(*to) - *from) : QString();
    Storage::StockChange stock;
    stock.codes = {code};
    stock.asRead = {before};
    state.EditCode = code;
    stock.movements = {{dateText(when),
                        timeText(when),
                        movementkind::Edit,
                        item.Code,
                        change,
                        was,
                        now,
                        item.PurchasePrice,
                        {},
                        QStringLiteral("правка карточки товара")}};
    state.storage().changeStock(state, stock);
}

} // namespace

void editGoods(AppState& state, qint32 code, const GoodsItem& typed, const QDateTime& when)
{
    GoodsItem& item = state.item(code);
    const GoodsItem before = item;
    item.Name = typed.Name;
    item.Qty = typed.Qty;
    item.Showcase = typed.Showcase;
    item.RetailPrice = typed.RetailPrice;
    item.WholesalePrice = typed.WholesalePrice;
    item.PurchasePrice = typed.PurchasePrice;
    item.Supplier = typed.Supplier;
    item.MinStock = typed.MinStock;
    // Compared as cut to the record's field: a difference only beyond that width takes the plain
    // rewrite and logs no movement.
    if (item.Qty.left(goodsrecord::Qty.chars()) != before.Qty.left(goodsrecord::Qty.chars()))
        rewriteWithMovement(state, code, before, when);
    else
        rewrite(state, code, before);
}

void deleteGoods(AppState& state, qint32 code)
{
    GoodsItem& item = state.item(code);
    const GoodsItem before = item;
    // The item keeps its place in the table, so the codes of the items after it stay valid.
    item.Category = GoodsItem::DeletedMark;
    rewrite(state, code, before);
}

} // namespace goodscommands
