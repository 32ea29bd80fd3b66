/*
 * Adds, edits and deletes goods in the state's table and then has goodsfile store the change. An
 * item's code is its index in that table, so entries are appended or marked, not taken out.
 */
#include "catalog/goods_commands.h"

#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/goods_file.h"

namespace goodscommands {

GoodsAdded addGoods(AppState& state, GoodsItem typed)
{
    if (state.GoodsCount >= goodsfile::GoodsCountLimit)
        return GoodsAdded::LimitReached;
    if (typed.PurchasePrice.isEmpty() || typed.WholesalePrice.isEmpty() || typed.RetailPrice.isEmpty())
        return GoodsAdded::NoPrices;
    typed.Category = cp1251::bounded(state.CurrentCategory, GoodsItem::SlotChars);
    // With GoodsCount at 12 the new item gets code 12, and the count then becomes 13.
    typed.Code = QString::number(state.GoodsCount);
    state.GoodsTable.push_back(std::move(typed));
    ++state.GoodsCount;
    return goodsfile::Save(state) ? GoodsAdded::Added : GoodsAdded::SaveFailed;
}

void editGoods(AppState& state, qint32 code, const GoodsItem& typed)
{
    GoodsItem& item = state.item(code);
    item.Name = typed.Name;
    item.Qty = typed.Qty;
    item.Showcase = typed.Showcase;
    item.RetailPrice = typed.RetailPrice;
    item.WholesalePrice = typed.WholesalePrice;
    item.PurchasePrice = typed.PurchasePrice;
    item.Supplier = typed.Supplier;
    item.MinStock = typed.MinStock;
    // Reg gets no code of its own, so EditCode has to name the item before the call.
    state.EditCode = code;
    goodsfile::Reg(state);
}

void deleteGoods(AppState& state, qint32 code)
{
    GoodsItem& item = state.item(code);
    state.EditCode = code;
    // The entry stays in the table, so the codes of later goods don't shift.
    item.Category = GoodsItem::DeletedMark;
    goodsfile::Reg(state);
}

} // namespace goodscommands
