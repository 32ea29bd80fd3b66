#pragma once

#include "store/receipt_line.h"

#include <QString>
#include <vector>

// A receipt as it was sold at the till: what a printed slip shows.
struct SoldReceipt
{
    std::vector<ReceiptLine> lines;
    QString total;    // in the general number form
    QString received; // as typed
    QString change;
    QString date; // DD.MM.YYYY
    QString time; // HH:MM:SS
};
