#include "catalog/goods_list_rows.h"

#include "catalog/grid_sort.h"
#include "store/app_state.h"

std::vector<QStringList> goodsListRows(const AppState& state)
{
    std::vector<QStringList> rows;
    // The global order already holds the sorted list of every category.
    const QString& category = state.CurrentCategory;
    const auto inCategory = [&](const GoodsItem& item) { return item.Category == category; };
    if (const auto codes = state.goodsOrder.codes(state.GoodsTable, state.GoodsCount, inCategory)) {
        // The rows are made in code order, through the table as it lies in memory, then moved into place.
        std::vector<qint32> place(state.GoodsTable.size(), 0);
        for (size_t p = 0; p < codes->size(); ++p)
            place[size_t((*codes)[p])] = qint32(p);
        rows.resize(codes->size());
        for (qint32 c = 1; c < state.GoodsCount && size_t(c) < state.GoodsTable.size(); ++c) {
            const GoodsItem& item = state.GoodsTable[size_t(c)];
            if (item.Category == category)
                rows[size_t(place[size_t(c)])] = goodsListCells(item);
        }
        return rows;
    }
    for (qint32 c = 1; c < state.GoodsCount && size_t(c) < state.GoodsTable.size(); ++c) {
        const GoodsItem& item = state.GoodsTable[size_t(c)];
        if (item.Category == state.CurrentCategory)
            rows.push_back(goodsListCells(item));
    }
    SortStringGrid(rows, 1);
    return rows;
}

void waitForGoodsOrder(const AppState& state)
{
    state.goodsOrder.wait();
}
