/*
 * Lists the current category's goods from the state's goods order, with early empty answers.
 */
#include "catalog/goods_list_rows.h"

#include "store/app_state.h"

GoodsListing goodsListing(const AppState& state)
{
    if (state.noCurrentCategory)
        return {};
    if (state.surelyNoGoodsIn(state.CurrentCategory))
        return {};
    // The predicate accepts every item, so only the category narrows the list.
    return listing(state.goodsOrder, GoodsOrder::GoodsList, state.GoodsTable, state.GoodsCount,
                   &state.CurrentCategory, [](const GoodsItem&) { return true; });
}

void waitForGoodsOrder(const AppState& state)
{
    state.goodsOrder.wait();
}
