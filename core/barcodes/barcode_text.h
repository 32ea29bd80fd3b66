#pragma once

#include <QString>
#include <optional>

// The texts a goods barcode may be: the retail numbers EAN-13, EAN-8 and UPC-A with their check
// digit, the shop's own EAN-13 with a prefix from 20 to 29, and any other printable text a Code 128
// label carries.
namespace barcodes {

enum class Kind {
    Ean13,
    InStore, // an EAN-13 of prefix 20 to 29, for the shop's own use
    Ean8,
    UpcA,
    Code128,
    BadCheckDigit, // 8, 12 or 13 digits whose last one is not their check digit: a misread
    Invalid        // empty, too long, or a character no label carries
};

// Longer texts are no barcode a label of ours holds, nor one a scanner sends.
constexpr qsizetype MaxChars = 48;

Kind kindOf(const QString& text);
// A barcode of any kind but the two failures.
bool isValid(const QString& text);

// The check digit of the digits before it (GS1: weights 3 and 1 from the right); the digits are
// taken as they are, so each must be 0 to 9.
int checkDigit(QStringView digits);

// The shop's own EAN-13 of a goods code: "20", the code with leading zeros to ten digits, and the
// check digit. Nothing for a code below 1, which no goods item has.
std::optional<QString> inStoreEan13(qint32 code);

} // namespace barcodes
