#pragma once

#include <QString>
#include <optional>

// Receipt.number: the number of the last receipt sold, as decimal text. A receipt takes the next
// number with its first line sold, behind that line's Sale.intent, so that numbers count up without
// a gap or a repeat whatever moment a sale is cut off at.
namespace receiptnumber {

inline const QString FileName = QStringLiteral("Receipt.number");

// The last number given; 0 when no receipt has been numbered yet (no file). Nothing when the file
// is there but does not hold a number: numbering cannot go on from it.
std::optional<qint64> last(const QString& dataDir);

// Replaces the file atomically, or removes it for 0 (as before the first receipt); false when it
// could not be written.
bool setLast(const QString& dataDir, qint64 number);

} // namespace receiptnumber
