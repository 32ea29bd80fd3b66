/*
 * Converts between Windows-1251 bytes and UTF-16 through two lookup tables built once from Qt's
 * decoder. decode() and decodesTo() use the byte-to-character table, encode() the reverse one, and
 * representable() and bounded() pass a text through both.
 */
#include "store/cp1251.h"

#include <QStringDecoder>
#include <array>
#include <vector>

namespace {

struct Tables
{
    std::array<char16_t, 256> toUnicode{};
    // One entry per 16-bit unit, so encode() can index with any QChar; units not filled in below
    // stay "?".
    std::vector<unsigned char> fromUnicode = std::vector<unsigned char>(0x10000, '?');

    Tables()
    {
        QStringDecoder decoder("windows-1251");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            QString s = decoder.decode(QByteArrayView(&byte, 1));
            char16_t u = s.size() == 1 ? s.at(0).unicode() : u'?';
            if (u == 0xFFFD)
                u = u'?';
            toUnicode[b] = u;
        }
        // Counting down lets the lowest byte win if several give one character. Bytes without a
        // character are skipped, so "?" keeps its own byte.
        for (int b = 255; b >= 0; --b) {
            if (toUnicode[b] != u'?' || b == '?')
                fromUnicode[toUnicode[b]] = static_cast<unsigned char>(b);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

} // namespace

namespace cp1251 {

QString decode(const char* data, qsizetype size)
{
    const auto& map = tables().toUnicode;
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(map[static_cast<unsigned char>(data[i])]);
    return out;
}

bool decodesTo(const char* data, qsizetype size, QStringView text)
{
    // decode() yields one unit per byte, so texts of another length cannot match.
    if (text.size() != size)
        return false;
    const auto& map = tables().toUnicode;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i].unicode() != map[static_cast<unsigned char>(data[i])])
            return false;
    }
    return true;
}

QByteArray encode(const QString& text)
{
    const auto& map = tables().fromUnicode;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the basic plane is one character: one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        out.append(char(map[c.unicode()]));
    }
    return out;
}

QString representable(const QString& text)
{
    const QByteArray bytes = encode(text);
    return decode(bytes.constData(), bytes.size());
}

QString bounded(const QString& text, qsizetype maxChars)
{
    // Converting comes before cutting because a surrogate pair shrinks to one "?": a pair followed
    // by "ab", bounded to 2, gives "?a", while cutting first would leave only "?".
    return representable(text).left(maxChars);
}

} // namespace cp1251
