#include "catalog/goods_list_rows.h"

#include "catalog/grid_sort.h"
#include "store/app_state.h"

std::vector<QStringList> goodsListRows(const AppState& state)
{
    std::vector<QStringList> rows;
    for (qint32 c = 1; c < state.GoodsCount && size_t(c) < state.GoodsTable.size(); ++c) {
        const GoodsItem& item = state.GoodsTable[size_t(c)];
        if (item.Category == state.CurrentCategory)
            rows.push_back({item.Code, item.Name, item.Qty, item.Showcase, item.Supplier});
    }
    SortStringGrid(rows, 1);
    return rows;
}
