#pragma once

#include "slip/shop_settings.h"
#include "store/sold_receipt.h"

#include <QString>
#include <QStringList>
#include <vector>

// The sales slip (товарный чек) of a sold receipt: what it says, and its text for a roll printer.
// The windows paint it; the page form lays the same content out as a table.
namespace slip {

inline const QString NotFiscal = QStringLiteral("Не является кассовым чеком");

struct Slip
{
    QString title;                 // "Товарный чек № 5"
    QString date;                  // "от 21.12.2024"
    QStringList requisites;        // the seller, the ИНН and the address, each where set
    QStringList headers;           // of the lines' table
    std::vector<QStringList> rows; // number, name, quantity, price, sum
    // The totals, each a label and its amount: the total, and the amount received and the change
    // when a number was received.
    std::vector<std::pair<QString, QString>> totals;
    QString position; // of who signs the slip: "Продавец" when none is set
    QString person;
};

Slip build(const SoldReceipt& sold, const shopsettings::Requisites& requisites, const QString& currency);

// The characters a line of each roll holds in its printer's font.
constexpr int Roll58Chars = 32;
constexpr int Roll80Chars = 42;

// The slip as lines of at most `width` characters, for a fixed-pitch font: texts wrap at blanks,
// amounts stand at the right edge.
QStringList rollText(const Slip& slip, int width);

} // namespace slip
