/*
 * Turns the bytes of a CSV file into numbered rows in three steps: guess the encoding and decode,
 * guess the separator, parse. The guesses are only proposals, since decode and parse take the
 * encoding and the separator as arguments. guessSeparator runs parse on the start of the text, so
 * a guess and the real reading follow the same quoting rules. Nothing is kept between calls.
 */
#include "import/csv_table.h"

#include "store/cp1251.h"

#include <QStringDecoder>
#include <array>

namespace csvtable {

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// The lines looked at to guess the separator: enough for a header and some goods.
constexpr int GuessLines = 20;

} // namespace

QChar separatorChar(Separator separator)
{
    switch (separator) {
    case Separator::Comma:
        return u',';
    case Separator::Tab:
        return u'\t';
    default:
        return u';';
    }
}

Encoding guessEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith(Bom))
        return Encoding::Utf8;
    bool beyondAscii = false;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            beyondAscii = true;
            break;
        }
    // Plain ASCII reads the same in both encodings, so either answer would decode it alike.
    if (!beyondAscii)
        return Encoding::Cp1251;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError has a meaning only after
    // this line. Stateless makes a character cut off at the end count as an error.
    const QString text = utf8(bytes);
    return utf8.hasError() ? Encoding::Cp1251 : Encoding::Utf8;
}

QString decode(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::Cp1251)
        return cp1251::decode(bytes);
    const QByteArray body = bytes.startsWith(Bom) ? bytes.mid(Bom.size()) : bytes;
    return QString::fromUtf8(body);
}

Separator guessSeparator(const QString& text)
{
    // The order settles ties, since only a higher score replaces the best. The lines "name;price,
    // rub" and "nail;1,5" give two fields each for both semicolon and comma, and semicolon stays.
    const std::array candidates{Separator::Semicolon, Separator::Tab, Separator::Comma};
    Separator best = Separator::Semicolon;
    size_t bestScore = 0;
    for (const Separator candidate : candidates) {
        Rows rows = parse(text.left(64 * 1024), candidate);
        if (rows.rows.size() > GuessLines)
            rows.rows.resize(GuessLines);
        // Drop the last row, which the cut may have broken.
        if (rows.rows.size() > 1 && text.size() > 64 * 1024)
            rows.rows.pop_back();
        if (rows.rows.empty())
            continue;
        const qsizetype width = rows.rows.front().size();
        if (width < 2)
            continue;
        size_t same = 0;
        for (const Row& row : rows.rows)
            same += row.size() == width ? 1 : 0;
        if (same > bestScore) {
            bestScore = same;
            best = candidate;
        }
    }
    return best;
}

Rows parse(const QString& text, Separator separator)
{
    const QChar sep = separatorChar(separator);
    Rows result;
    Row row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool rowStarted = false; // something of the current row has been read
    int line = 1;
    int rowLine = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote is one quote of the text, a single one closes the field: "a
                // ""b""" in the file becomes a "b".
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                // A line break inside a field is kept as one line feed whatever the file used.
                if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                    continue;
                field += c == u'\r' ? QChar(u'\n') : c;
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start, so 5" pipe keeps its quote as
        // text.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            rowStarted = true;
        } else if (c == sep) {
            row.push_back(field);
            field.clear();
            rowStarted = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            // A blank line gives no row but is still counted below, so rows around it keep their
            // true numbers, such as 1 and 3.
            if (rowStarted || !field.isEmpty()) {
                row.push_back(field);
                result.rows.push_back(row);
                result.lines.push_back(rowLine);
            }
            row.clear();
            field.clear();
            rowStarted = false;
            ++line;
            rowLine = line;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    // Keeps a last row that has no line break after it, also when its quoted field was never
    // closed.
    if (rowStarted || !field.isEmpty()) {
        row.push_back(field);
        result.rows.push_back(row);
        result.lines.push_back(rowLine);
    }
    return result;
}

} // namespace csvtable
