#pragma once

#include <QString>
#include <optional>

struct AppState;

// Selling the open receipt: for every line in order the item's stock is lowered and one record added
// to the sales journal, both stored together; then the receipt is empty.
namespace receipt {

// What stops the first line that cannot be sold, naming the line; nothing when every line can be.
// The same item on several lines is counted down once per line.
std::optional<QString> check(const AppState& state);

// Checks every line first and writes nothing when one fails. A write that fails part-way stops the
// sale at that line: the lines sold before it leave the receipt, so no line is ever sold twice, and
// the failing line leaves nothing of itself in the store, nor in the stock in memory. Both failures
// end with the error box. Each line's movement is logged at the clock's date and time texts.
void commit(AppState& state, const QString& saleDate, const QString& saleTime = {});

} // namespace receipt
