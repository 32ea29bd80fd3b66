#pragma once

#include <QString>
#include <optional>

// What the cashier typed into the till's input line: a barcode, a goods code or part of a name, with
// a quantity before it as "3*".
namespace tillinput {

struct Entry
{
    qint32 qty = 1;
    bool qtyGiven = false;
    QString text; // without the quantity and the blanks around it
};

// The largest quantity one entry takes.
inline constexpr qint32 MaxQty = 99999;

struct Parsed
{
    std::optional<Entry> entry;
    QString problem; // why the text is no entry, when it is none
};

// "3*4601234567890" is 3 of that barcode; a text without a number and "*" before it is the text
// itself, quantity 1. A quantity of 0, or one over MaxQty, is refused.
Parsed parse(const QString& typed);

// Whether the text is all digits: a barcode or a code rather than a name.
bool isDigits(QStringView text);

} // namespace tillinput
