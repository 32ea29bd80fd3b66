/*
 * Adds up the sums of receipt lines and works out change, turning the amounts from text to numbers
 * on the way.
 */
#include "sales/receipt_totals.h"

#include "store/numbers.h"

namespace receipt {

double total(const std::vector<ReceiptLine>& lines)
{
    double sum = 0;
    for (const ReceiptLine& line : lines)
        sum += numbers::toNumber(line.Sum);
    return sum;
}

QString changeText(const QString& received, const QString& totalText)
{
    // Tested before any conversion, so the total is not parsed either.
    if (received.isEmpty())
        return QStringLiteral("0");
    return numbers::general(numbers::toNumber(received) - numbers::toNumber(totalText));
}

} // namespace receipt
