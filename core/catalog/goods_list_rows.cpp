#include "catalog/goods_list_rows.h"

#include "store/app_state.h"

GoodsListing goodsListing(const AppState& state)
{
    const QString& category = state.CurrentCategory;
    const bool none = state.noCurrentCategory;
    return listing(state.goodsOrder, GoodsOrder::GoodsList, state.GoodsTable, state.GoodsCount,
                   [&](const GoodsItem& item) { return !none && item.Category == category; });
}

void waitForGoodsOrder(const AppState& state)
{
    state.goodsOrder.wait();
}
