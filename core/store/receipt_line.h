#pragma once

#include <QString>

// One line of the open receipt: texts copied when the line was added, never recomputed.
struct ReceiptLine
{
    QString Code;
    QString Name;
    QString Qty;
    QString Price;
    QString Sum;

    bool operator==(const ReceiptLine&) const = default;
};
