#pragma once

#include "store/storage.h"

struct AppState;

// The program state brought up to what another till changed in a shared store.
namespace storesync {

// Reads anew what the change names: the goods items it names and any goods added (the till's search
// and the list's order follow the table by themselves), the tree, the barcodes. The open receipt
// keeps its lines; the reports read the journal on their next build. What was read anew, for the
// windows to show it: a part that could not be read is left as it was and out of the result.
Storage::Change apply(AppState& state, const Storage::Change& change);

} // namespace storesync
