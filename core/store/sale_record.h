#pragma once

#include <QString>

// One sold receipt line as the journal keeps it.
struct SaleRecord
{
    QString SaleDate; // DD.MM.YYYY, or the strike-out mark
    QString Category;
    QString Name;
    QString Qty;
    QString Price;
    QString Sum;
    QString Code;
    QString PurchasePrice;

    bool operator==(const SaleRecord&) const = default;
};
