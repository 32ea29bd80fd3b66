/*
 * Converts between stored texts and numbers, and rounds. The two parsers scan the characters
 * themselves and return nothing for a text they reject; toWhole and toNumber wrap them and throw
 * SkladixError quoting that text. Finite results of general can be read back by parseNumber,
 * exponent form included, while those of fixed2 cannot, as they carry a point instead of a comma.
 * Apart from one buffer per thread in fixed2, the functions share no state and can be called in
 * any order.
 */
#include "store/numbers.h"

#include "store/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace numbers {

// Stricter than parseNumber: blanks, a leading plus, an empty text and a lone minus all give
// nothing.
std::optional<qint32> parseWhole(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && text.at(i) == u'-') {
        negative = true;
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Stopping past 2^31 keeps the 64-bit value from overflowing on a long run of digits. 2^31
        // itself must pass here, since "-2147483648" is in range; without the minus the range
        // check below rejects it.
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return qint32(value);
}

std::optional<double> parseNumber(const QString& text)
{
    // Reports parse millions of these texts: no allocation on the way. No stored text is longer than
    // 50 characters, so a buffer of 63 holds every number the program keeps.
    const QStringView t = QStringView(text).trimmed();
    char s[64];
    qsizetype n = 0;
    qsizetype i = 0;
    // The result may be ignored for signs, the separator and the exponent letter: once the buffer
    // is full, the next digit fails as well and the text is rejected.
    const auto put = [&](char c) {
        if (n + 1 >= qsizetype(sizeof s))
            return false;
        s[n++] = c;
        return true;
    };
    const auto digitsFrom = [&](qsizetype& pos) -> qsizetype {
        qsizetype count = 0;
        while (pos < t.size() && t[pos] >= u'0' && t[pos] <= u'9') {
            if (!put(char(t[pos].unicode())))
                return -1;
            ++pos;
            ++count;
        }
        return count;
    };
    // A leading plus is skipped, not copied, because from_chars does not accept one.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-')
            put('-');
        ++i;
    }
    qsizetype mantissaDigits = digitsFrom(i);
    if (mantissaDigits < 0)
        return std::nullopt;
    if (i < t.size() && t[i] == u',') {
        put('.');
        ++i;
        const qsizetype decimals = digitsFrom(i);
        if (decimals < 0)
            return std::nullopt;
        mantissaDigits += decimals;
    }
    // Digits on one side of the comma are enough: ",5" is 0.5 and "5," is 5, but a lone comma is
    // no number.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        put('e');
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            put(char(t[i++].unicode()));
        if (digitsFrom(i) <= 0)
            return std::nullopt;
    }
    // Anything left over rejects the text, so "12.5" with a point gives nothing.
    if (i != t.size())
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(s, s + n, value);
    // A value outside the range of double, such as "1e999", is reported in ec and gives nothing.
    if (ec != std::errc() || end != s + n)
        return std::nullopt;
    return value;
}

qint32 toWhole(const QString& text)
{
    if (const auto v = parseWhole(text))
        return *v;
    throw SkladixError(QStringLiteral("«%1» не является целым числом").arg(text));
}

double toNumber(const QString& text)
{
    if (const auto v = parseNumber(text))
        return *v;
    throw SkladixError(QStringLiteral("«%1» не является числом").arg(text));
}

QString general(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero also ends here and loses its sign.
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits, rounded once (as "%.14e" would); then drop trailing zeros and place the comma.
    char buf[64];
    char* end = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 14).ptr;
    *end = '\0';
    // Next to the largest double, rounding up gives a text beyond every double, which no reader
    // takes back: such a value keeps its first 15 digits instead.
    if (std::isinf(std::strtod(buf, nullptr))) {
        end = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 20).ptr;
        char* const digitsEnd = buf + (value < 0 ? 1 : 0) + 16; // sign, a digit, the point and 14 digits
        char* const e = std::find(digitsEnd, end, 'e');
        end = std::copy(e, end, digitsEnd);
    }
    const char* ePos = std::find(static_cast<const char*>(buf), static_cast<const char*>(end), 'e');
    int exponent = 0;
    // from_chars takes a minus but no plus, so the plus of "e+01" is stepped over.
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), end, exponent);
    char digits[20] = {};
    int count = 0;
    for (const char* p = buf; p < ePos; ++p) {
        if (*p >= '0' && *p <= '9')
            digits[count++] = *p;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;

    char out[64];
    int n = 0;
    const auto put = [&](char c) { out[n++] = c; };
    if (value < 0)
        put('-');
    // Plain notation covers exponents -5 to 14: 0.00001 gives "0,00001", 0.0000015 gives "1,5E-6"
    // and 10^15 gives "1E15".
    if (exponent >= 15 || exponent < -5) {
        put(digits[0]);
        if (count > 1) {
            put(',');
            for (int k = 1; k < count; ++k)
                put(digits[k]);
        }
        put('E');
        n = int(std::to_chars(out + n, out + sizeof out, exponent).ptr - out);
    } else if (exponent < 0) {
        put('0');
        put(',');
        for (int k = 0; k < -exponent - 1; ++k)
            put('0');
        for (int k = 0; k < count; ++k)
            put(digits[k]);
    } else {
        const int intDigits = exponent + 1;
        // Zeros trimmed from the integer part are put back: 100 has the single digit 1 and
        // exponent 2, so two zeros follow. For 12.5 the digits are 125 and the comma goes in
        // before index 2.
        for (int k = 0; k < std::max(count, intDigits); ++k) {
            if (k == intDigits)
                put(',');
            put(k < count ? digits[k] : '0');
        }
    }
    return QString::fromLatin1(out, n);
}

QString fixed2(double value)
{
    if (!std::isfinite(value))
        return general(value).rightJustified(10, u' ');
    // The exact decimal expansion of the double, cut after the third decimal, decides the rounding.
    static thread_local char buf[1600];
    // A double has at most 1074 decimals, so 1100 print it exactly, and with up to 309 integer
    // digits the text fits the buffer.
    std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(value));
    std::string text(buf);
    const auto point = text.find('.');
    std::string whole = text.substr(0, point) + text.substr(point + 1, 2);
    // 0.125 becomes 0.13, but 1.005 is held slightly below its half and becomes 1.00. A carry can
    // run through every digit: 9.999 goes from "999" to "000", then "1000", printed as 10.00.
    if (text[point + 3] >= '5') {
        int k = int(whole.size()) - 1;
        while (k >= 0 && whole[k] == '9')
            whole[k--] = '0';
        if (k < 0)
            whole.insert(whole.begin(), '1');
        else
            ++whole[k];
    }
    // A negative value that rounds to zero is shown without a minus.
    const bool zero = whole.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += whole.substr(0, whole.size() - 2);
    out += '.';
    out += whole.substr(whole.size() - 2);
    return QString::fromLatin1(out.data(), qsizetype(out.size())).rightJustified(10, u' ');
}

double roundHalfEven(double value)
{
    // Whatever the rounding mode: the distance to the floor is exact below 2^52, past it all are whole.
    if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0)
        return value;
    const double below = std::floor(value);
    const double rest = value - below;
    double r = below;
    // 2.5 stays at 2 and 3.5 goes to 4; for -2.5 the floor is -3, which is odd, so the result is
    // -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2) != 0))
        r = below + 1;
    // A zero result keeps the sign of the input, so -0.5 gives negative zero.
    return r == 0 ? std::copysign(0.0, value) : r;
}

} // namespace numbers
