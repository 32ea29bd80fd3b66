#include "catalog/goods_list_rows.h"

#include "store/app_state.h"

GoodsListing goodsListing(const AppState& state)
{
    const QString& category = state.CurrentCategory;
    const bool none = state.noCurrentCategory;
    return listing(state.goodsOrder, GoodsOrder::GoodsList, state.GoodsTable, state.GoodsCount,
                   [&](const GoodsItem& item) { return !none && item.Category == category; });
}

std::vector<QStringList> goodsListRows(const AppState& state)
{
    const GoodsListing listed = goodsListing(state);
    std::vector<QStringList> rows;
    rows.reserve(listed.size());
    for (size_t r = 0; r < listed.size(); ++r) {
        const GoodsCells& cells = listed.row(r);
        rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return rows;
}

void waitForGoodsOrder(const AppState& state)
{
    state.goodsOrder.wait();
}
