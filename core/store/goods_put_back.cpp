/*
 * Undoes a goods change in the table: new items are cut off the end first, then old ones restored.
 */
#include "store/goods_put_back.h"

#include "store/app_state.h"

namespace goodsputback {

// Never throws: it runs while a failure is on its way out.
void putBack(AppState& state, const std::vector<qint32>& codes, const std::vector<GoodsItem>& asRead,
             bool takeOutNew)
{
    if (takeOutNew && codes.size() > asRead.size()) {
        const qint32 firstNew = codes[asRead.size()];
        // The upper bound lets resize only shrink, so it needs no memory. With two items read and
        // codes 5, 9, 12, entries 0 to 11 stay.
        if (firstNew >= 1 && size_t(firstNew) <= state.GoodsTable.size()) {
            state.GoodsTable.resize(size_t(firstNew));
            state.GoodsCount = firstNew;
        }
    }
    for (size_t i = 0; i < asRead.size() && i < codes.size(); ++i)
        if (codes[i] >= 1 && size_t(codes[i]) < state.GoodsTable.size())
            state.GoodsTable[size_t(codes[i])] = asRead[i];
}

} // namespace goodsputback
