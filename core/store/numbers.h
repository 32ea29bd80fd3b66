#pragma once

#include <QString>
#include <optional>

// Quantities and prices are held as texts; these are the only conversions between texts and numbers.
namespace numbers {

// Decimal whole number with an optional minus sign, in the 32-bit range.
std::optional<qint32> parseWhole(const QString& text);

// Number with the comma as decimal separator; blanks around it are allowed.
std::optional<double> parseNumber(const QString& text);

// As above, but a text that is not a number ends the command with the error box.
qint32 toWhole(const QString& text);
double toNumber(const QString& text);

// Shortest text with at most 15 significant digits and the comma: 12.5 gives "12,5", 3 gives "3".
QString general(double value);

// Two decimals, a point, right-aligned in ten characters; halves away from zero on the value as held.
QString fixed2(double value);

// To the nearest whole number, exact halves to the even neighbour.
double roundHalfEven(double value);

} // namespace numbers
