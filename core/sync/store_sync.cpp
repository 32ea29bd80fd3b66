#include "sync/store_sync.h"

#include "store/app_state.h"

namespace storesync {

Storage::Change apply(AppState& state, const Storage::Change& change)
{
    Storage& store = state.storage();
    Storage::Change done = change;
    if ((change.allGoods || !change.goods.empty()) && !store.reloadGoods(state, change)) {
        done.allGoods = false;
        done.goods.clear();
    }
    if (change.tree) {
        // A tree not read whole is never taken over: the tree shown stays until the next change.
        const Storage::TreeRead read = store.readTree();
        done.tree = read.read && read.read->complete;
        if (done.tree) {
            state.Categories = read.read->nodes;
            categoryfile::cutToCategoryNames(state.Categories);
        }
    }
    if (change.barcodes)
        done.barcodes = !store.loadBarcodes();
    return done;
}

} // namespace storesync
