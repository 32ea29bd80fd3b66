/*
 * Looks up goods by code within bounds and resets the goods table.
 */
#include "store/app_state.h"

#include "store/error.h"

GoodsItem& AppState::item(qint32 code)
{
    // The count and the table's size are separate values, so a code must pass both limits.
    if (code < 1 || code >= GoodsCount || size_t(code) >= GoodsTable.size())
        throw SkladixError(QStringLiteral("Товар с кодом %1 не найден").arg(code));
    return GoodsTable[size_t(code)];
}

void AppState::clearGoods()
{
    GoodsTable.assign(1, GoodsItem{});
    GoodsCount = 1;
}
