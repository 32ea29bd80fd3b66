#pragma once

#include <QtGlobal>
#include <optional>

struct AppState;

// The strike-out of a listed sale in the sales journal.
namespace salesreport {

// The journal position of a report row, if it may be struck out: its build's copy of the journal
// (generation) must still be the one in the state, which a restore cuts back, and hold the position.
std::optional<qint32> strikablePosition(const AppState& s, std::optional<qint32> position,
                                        quint64 generation);

// Marks the sale at this journal position as struck out in the journal, as the report's copy read it;
// a failure, or a record changed since it was read, passes on.
void strikeOut(const AppState& s, qint32 position);

} // namespace salesreport
