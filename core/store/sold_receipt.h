#pragma once

#include "store/receipt_line.h"

#include <QString>
#include <vector>

// The receipt sold last in this run, as its slip shows it: the lines that were sold, its number and
// date, and the amount the customer handed over.
struct SoldReceipt
{
    qint64 number = 0; // 0: nothing sold yet
    QString date;
    std::vector<ReceiptLine> lines;
    QString received;
};
