#include "reports/record_text.h"

#include "store/cp1251.h"
#include "store/numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace recordtext {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The blanks that QString::trimmed removes and that a Windows-1251 byte below 0x80 can be.
bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

Field field(const char* record, int offset, int width)
{
    const int length = std::min<int>(static_cast<unsigned char>(record[offset]), width - 1);
    return {record + offset + 1, length};
}

Field mid(Field text, int from, int count)
{
    if (from >= text.size)
        return {text.data + text.size, 0};
    return {text.data + from, std::min(count, text.size - from)};
}

QString decode(Field text)
{
    return cp1251::decode(text.data, text.size);
}

bool equals(Field text, const QByteArray& bytes)
{
    return text.size == bytes.size() && std::memcmp(text.data, bytes.constData(), size_t(text.size)) == 0;
}

std::optional<qint32> whole(Field text)
{
    // Only '-' and digits can make a whole number, and those are the same in both code pages.
    int i = 0;
    bool negative = false;
    if (i < text.size && text.data[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size)
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size; ++i) {
        if (!isDigit(text.data[i]))
            return std::nullopt;
        value = value * 10 + (text.data[i] - '0');
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return qint32(value);
}

std::optional<double> number(Field text)
{
    // Bytes from 0x80 up include a blank of their own (0xA0); such rare texts take the general way.
    if (text.size > 30)
        return numbers::parseNumber(decode(text));
    for (int i = 0; i < text.size; ++i) {
        if (static_cast<unsigned char>(text.data[i]) >= 0x80)
            return numbers::parseNumber(decode(text));
    }
    int begin = 0, end = text.size;
    while (begin < end && isAsciiSpace(text.data[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(text.data[end - 1]))
        --end;

    char buf[32];
    int n = 0;
    int i = begin;
    if (i < end && (text.data[i] == '-' || text.data[i] == '+')) {
        if (text.data[i] == '-')
            buf[n++] = '-';
        ++i;
    }
    int mantissaDigits = 0;
    std::uint64_t mantissa = 0; // the digits as a whole number, wrapping past 19 of them
    auto digits = [&] {
        int count = 0;
        while (i < end && isDigit(text.data[i])) {
            mantissa = mantissa * 10 + std::uint64_t(text.data[i] - '0');
            buf[n++] = text.data[i++];
            ++count;
        }
        return count;
    };
    mantissaDigits += digits();
    int decimals = 0;
    if (i < end && text.data[i] == ',') {
        buf[n++] = '.';
        ++i;
        decimals = digits();
        mantissaDigits += decimals;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    const int mantissaEnd = n;
    if (i < end && (text.data[i] == 'e' || text.data[i] == 'E')) {
        buf[n++] = 'e';
        ++i;
        if (i < end && (text.data[i] == '-' || text.data[i] == '+'))
            buf[n++] = text.data[i++];
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;
    // Up to 15 digits without an exponent: the digits as a whole number and a power of ten up to 1e22
    // are both exact, so one division rounds as the full conversion would.
    static constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissaDigits <= 15 && mantissaEnd == n) {
        const double value = double(mantissa) / Tens[decimals];
        return buf[0] == '-' ? -value : value;
    }
    double value = 0;
    const auto [last, ec] = std::from_chars(buf, buf + n, value);
    if (ec != std::errc() || last != buf + n)
        return std::nullopt;
    return value;
}

} // namespace recordtext
