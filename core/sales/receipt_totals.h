#pragma once

#include "store/receipt_line.h"

#include <QString>
#include <vector>

// The sums the receipt window shows.
namespace receipt {

// The sum of the lines' sums; a sum that is not a number ends the command with the error box.
double total(const std::vector<ReceiptLine>& lines);

// The change for an amount received, against the total as shown: "0" while nothing is received.
// An amount that is not a number ends the command with the error box.
QString changeText(const QString& received, const QString& totalText);

} // namespace receipt
