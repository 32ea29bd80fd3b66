#include "store/table_text.h"

#include "store/file_io.h"
#include "store/numbers.h"
#include "store/work_progress.h"

#include <algorithm>

namespace tabletext {

namespace {

// Spreadsheets take a cell beginning with one of these for a formula; a number such as -25 or -3,5
// stays a number.
bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return !numbers::parseNumber(text);
    default:
        return false;
    }
}

bool needsQuotes(const QString& text, QChar separator)
{
    return std::any_of(text.begin(), text.end(), [separator](QChar c) {
        return c == separator || c == u'"' || c == u'\n' || c == u'\r';
    });
}

// The file's bytes: the characters in UTF-8 as QString::toUtf8 gives them (a lone surrogate becomes
// "?"), written into one buffer without a text of the whole in between.
class Utf8Out
{
public:
    explicit Utf8Out(qsizetype expected) { m_bytes.resize(expected); }

    void add(QStringView text)
    {
        room(text.size() * 3);
        char* p = m_bytes.data() + m_used;
        const auto byte = [&p](unsigned value) { *p++ = char(value); };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            if (u < 0x800) {
                // One byte or two, without a branch: text mixes Latin and Cyrillic letters freely.
                const bool two = u >= 0x80;
                p[0] = char(two ? 0xC0 | (u >> 6) : u);
                p[1] = char(0x80 | (u & 0x3F));
                p += 1 + int(two);
            } else if (!QChar::isSurrogate(u)) {
                byte(0xE0 | (u >> 12));
                byte(0x80 | ((u >> 6) & 0x3F));
                byte(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                const char32_t code = QChar::surrogateToUcs4(u, text[++i].unicode());
                byte(0xF0 | (code >> 18));
                byte(0x80 | ((code >> 12) & 0x3F));
                byte(0x80 | ((code >> 6) & 0x3F));
                byte(0x80 | (code & 0x3F));
            } else {
                byte('?');
            }
        }
        m_used = p - m_bytes.constData();
    }
    void add(char16_t c)
    {
        if (c >= 0x80)
            return add(QStringView(&c, 1));
        room(1);
        m_bytes.data()[m_used++] = char(c);
    }
    QByteArray taken()
    {
        m_bytes.truncate(m_used);
        return std::move(m_bytes);
    }

private:
    void room(qsizetype bytes)
    {
        if (m_used + bytes > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + bytes));
    }

    QByteArray m_bytes;
    qsizetype m_used = 0;
};

void put(Utf8Out& out, QStringView text)
{
    out.add(text);
}

void put(Utf8Out& out, char16_t c)
{
    out.add(c);
}

// The clipboard's text.
void put(QString& out, QStringView text)
{
    out += text;
}

void put(QString& out, char16_t c)
{
    out += QChar(c);
}

template <typename Out> void appendField(Out& out, const QString& text, QChar separator, bool forSpreadsheet)
{
    const bool guarded = forSpreadsheet && looksLikeFormula(text);
    if (!needsQuotes(text, separator)) {
        if (guarded)
            put(out, u'\'');
        put(out, text);
        return;
    }
    put(out, u'"');
    if (guarded)
        put(out, u'\'');
    QString doubled = text;
    put(out, doubled.replace(u'"', QStringLiteral("\"\"")));
    put(out, u'"');
}

template <typename Out>
void appendRow(Out& out, const QStringList& cells, QChar separator, bool forSpreadsheet)
{
    for (qsizetype c = 0; c < cells.size(); ++c) {
        if (c > 0)
            put(out, separator.unicode());
        appendField(out, cells[c], separator, forSpreadsheet);
    }
    put(out, u"\r\n");
}

// The characters of the rows unquoted, so that the text grows once.
qsizetype plainLength(const Table& table)
{
    const auto ofRow = [](const QStringList& cells) {
        qsizetype length = cells.size() + 1;
        for (const QString& cell : cells)
            length += cell.size();
        return length;
    };
    qsizetype length = ofRow(table.headers);
    for (const QStringList& row : table.rows)
        length += ofRow(row);
    for (const QString& total : table.totals)
        length += total.size() + 2;
    return length;
}

template <typename Out> void join(Out& out, const Table& table, QChar separator, bool forSpreadsheet)
{
    if (!table.headers.isEmpty())
        appendRow(out, table.headers, separator, forSpreadsheet);
    work::expect(qint64(table.rows.size()));
    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (!work::record(qint64(r)))
            return;
        if (!forSpreadsheet || r >= table.subtotal.size() || !table.subtotal[r])
            appendRow(out, table.rows[r], separator, forSpreadsheet);
    }
    if (forSpreadsheet && !table.rows.empty() && !table.totals.isEmpty()) {
        put(out, u"\r\n");
        for (const QString& total : table.totals)
            appendRow(out, {total}, separator, forSpreadsheet);
    }
}

} // namespace

QString tabSeparated(const Table& table)
{
    QString out;
    out.reserve(plainLength(table) + 64);
    join(out, table, u'\t', false);
    return out;
}

QByteArray csv(const Table& table)
{
    // Cyrillic takes two bytes a character; a longer text grows the buffer as it goes.
    Utf8Out out(3 + 2 * plainLength(table) + 64);
    out.add(u'\uFEFF');
    join(out, table, u';', true);
    return out.taken();
}

bool writeCsv(const QString& path, const Table& table)
{
    const QByteArray bytes = csv(table);
    return !work::stopped() && fileio::replace(path, bytes);
}

} // namespace tabletext
