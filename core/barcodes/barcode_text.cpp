/*
 * Sorts a text into a barcode kind by its characters, then its length, then its check digit. The
 * same check digit routine serves to test scanned numbers and to build the shop's own.
 */
#include "barcodes/barcode_text.h"

#include <algorithm>

namespace barcodes {

namespace {

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Code 128 carries the printable ASCII characters; a blank at either end is lost on a label.
bool printable(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u' ' && c <= u'~'; }) &&
           !text.startsWith(u' ') && !text.endsWith(u' ');
}

} // namespace

// For "200000000001" the last 1 counts 3 and the leading 2 counts 1: the sum is 5 and the check
// digit 5. The outer remainder turns 10 into 0 when the sum is a multiple of ten.
int checkDigit(QStringView digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (it->unicode() - u'0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

Kind kindOf(const QString& text)
{
    if (text.isEmpty() || text.size() > MaxChars || !printable(text))
        return Kind::Invalid;
    const qsizetype n = text.size();
    // Digits of another length have no check digit to test and pass as Code 128.
    if (!allDigits(text) || (n != 8 && n != 12 && n != 13))
        return Kind::Code128;
    if (checkDigit(QStringView(text).first(n - 1)) != text.back().unicode() - u'0')
        return Kind::BadCheckDigit;
    if (n == 8)
        return Kind::Ean8;
    if (n == 12)
        return Kind::UpcA;
    // Only 13 digits get here, so a leading 2 means a prefix from 20 to 29.
    return text.front() == u'2' ? Kind::InStore : Kind::Ean13;
}

bool isValid(const QString& text)
{
    const Kind kind = kindOf(text);
    return kind != Kind::Invalid && kind != Kind::BadCheckDigit;
}

std::optional<QString> inStoreEan13(qint32 code)
{
    if (code < 1)
        return std::nullopt;
    // Ten digits hold every positive 32-bit code.
    const QString digits = QStringLiteral("20") + QStringLiteral("%1").arg(code, 10, 10, QLatin1Char('0'));
    return digits + QChar(u'0' + checkDigit(digits));
}

} // namespace barcodes
