#include "store/table_text.h"

#include "store/file_io.h"
#include "store/numbers.h"
#include "store/processors.h"
#include "store/work_blocks.h"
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

    void add(QStringView text) { encode<false>(text, 0); }
    // Adds the text as it is and says so, or adds part of it and says it must be quoted: it holds the
    // separator, a quote or a line break. One pass for both, as fields hardly ever need quotes.
    bool addUnquoted(QStringView text, QChar separator) { return encode<true>(text, separator.unicode()); }
    qsizetype used() const { return m_used; }
    void rewind(qsizetype used) { m_used = used; }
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
    template <bool Check> bool encode(QStringView text, char16_t separator)
    {
        room(text.size() * 3);
        char* p = m_bytes.data() + m_used;
        const auto byte = [&p](unsigned value) { *p++ = char(value); };
        const auto quoted = [separator](char16_t u) {
            return (u == u'"') | (u == u'\n') | (u == u'\r') | (u == separator);
        };
        bool found = false;
        const char16_t* const chars = text.utf16();
        const qsizetype size = text.size();
        char16_t all = 0;
        for (qsizetype i = 0; i < size; ++i)
            all |= chars[i];
        if (all < 0x80) {
            // Digits, codes, prices: a byte a character, in a loop the compiler makes wide.
            for (qsizetype i = 0; i < size; ++i) {
                if constexpr (Check)
                    found |= quoted(chars[i]);
                p[i] = char(chars[i]);
            }
            m_used += size;
            return !found;
        }
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t u = chars[i];
            if (u < 0x800) {
                if constexpr (Check)
                    found |= quoted(u);
                // One byte or two, without a branch: text mixes Latin and Cyrillic letters freely.
                const bool two = u >= 0x80;
                p[0] = char(two ? 0xC0 | (u >> 6) : u);
                p[1] = char(0x80 | (u & 0x3F));
                p += 1 + int(two);
            } else if (!QChar::isSurrogate(u)) {
                if constexpr (Check)
                    found |= quoted(u);
                byte(0xE0 | (u >> 12));
                byte(0x80 | ((u >> 6) & 0x3F));
                byte(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
                const char32_t code = QChar::surrogateToUcs4(u, chars[++i]);
                byte(0xF0 | (code >> 18));
                byte(0x80 | ((code >> 12) & 0x3F));
                byte(0x80 | ((code >> 6) & 0x3F));
                byte(0x80 | (code & 0x3F));
            } else {
                byte('?');
            }
        }
        m_used = p - m_bytes.constData();
        return !found;
    }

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

bool addedUnquoted(QString&, const QString&, QChar)
{
    return false;
}

bool addedUnquoted(Utf8Out& out, const QString& text, QChar separator)
{
    const qsizetype before = out.used();
    if (out.addUnquoted(text, separator))
        return true;
    out.rewind(before);
    return false;
}

template <typename Out> void appendField(Out& out, const QString& text, QChar separator, bool forSpreadsheet)
{
    const bool guarded = forSpreadsheet && looksLikeFormula(text);
    if (!guarded && addedUnquoted(out, text, separator))
        return;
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

qsizetype plainLength(const QStringList& cells)
{
    qsizetype length = cells.size() + 1;
    for (const QString& cell : cells)
        length += cell.size();
    return length;
}

// The characters of the rows unquoted, as far as a sample of rows tells, so that the text grows once.
qsizetype expectedLength(const RowSource& rows)
{
    constexpr qsizetype Sample = 64;
    qsizetype length = plainLength(rows.headers);
    for (const QString& total : rows.totals)
        length += total.size() + 2;
    if (rows.count == 0)
        return length;
    const qsizetype step = std::max<qsizetype>(1, rows.count / Sample);
    qsizetype sampled = 0;
    qsizetype sampledLength = 0;
    QStringList cells;
    for (qsizetype r = 0; r < rows.count; r += step) {
        if (rows.row(r, cells)) {
            sampledLength += plainLength(cells);
            ++sampled;
        }
    }
    // A little over, so that a sample a bit short of the whole does not make the text grow at its end.
    return sampled == 0 ? length : length + sampledLength * rows.count / sampled * 9 / 8;
}

// Rows [begin, end) of the source; whether any was there.
template <typename Out>
bool joinRows(Out& out, const RowSource& rows, qsizetype begin, qsizetype end, QStringList& cells,
              QChar separator, bool forSpreadsheet)
{
    bool anyRow = false;
    for (qsizetype r = begin; r < end; ++r) {
        if (!rows.row(r, cells))
            continue;
        anyRow = true;
        if (!forSpreadsheet || !rows.subtotal || !rows.subtotal(r))
            appendRow(out, cells, separator, forSpreadsheet);
    }
    return anyRow;
}

template <typename Out> void appendTotals(Out& out, const RowSource& rows, QChar separator)
{
    put(out, u"\r\n");
    for (const QString& total : rows.totals)
        appendRow(out, {total}, separator, true);
}

template <typename Out> void join(Out& out, const RowSource& rows, QChar separator, bool forSpreadsheet)
{
    if (!rows.headers.isEmpty())
        appendRow(out, rows.headers, separator, forSpreadsheet);
    bool anyRow = false;
    QStringList cells;
    work::expect(rows.count);
    for (qsizetype r = 0; r < rows.count; ++r) {
        if (!work::record(r))
            return;
        anyRow |= joinRows(out, rows, r, r + 1, cells, separator, forSpreadsheet);
    }
    if (forSpreadsheet && anyRow && !rows.totals.isEmpty())
        appendTotals(out, rows, separator);
}

// Rows a thread encodes at a time: enough to make handing them out cost nothing, few enough that the
// threads end together and the progress moves.
constexpr qsizetype BlockRows = 4096;

bool onSeveralThreads(const RowSource& rows)
{
    return rows.concurrent && rows.count >= 4 * BlockRows && usableProcessors() > 1;
}

// The CSV file's bytes in pieces, to be written one after the other: the whole in one piece, or for a
// long grid whose rows may be read at once, the rows in blocks encoded on several threads.
std::vector<QByteArray> csvPieces(const RowSource& rows)
{
    // Cyrillic takes two bytes a character; a longer text grows the buffer as it goes.
    const qsizetype expected = 2 * expectedLength(rows) + 64;
    if (!onSeveralThreads(rows)) {
        Utf8Out out(3 + expected);
        out.add(u'\uFEFF');
        join(out, rows, u';', true);
        return {out.taken()};
    }
    const size_t blocks = size_t((rows.count + BlockRows - 1) / BlockRows);
    std::vector<QByteArray> pieces(blocks + 2);
    std::vector<char> anyRow(blocks, 0);
    const bool whole = work::inBlocks(rows.count, BlockRows, 8, [&](qint64 begin, qint64 end) {
        const size_t b = size_t(begin / BlockRows);
        QStringList cells;
        Utf8Out out(expected / qsizetype(blocks) + 64);
        anyRow[b] = char(joinRows(out, rows, begin, end, cells, u';', true));
        pieces[b + 1] = out.taken();
    });
    if (!whole)
        return {};
    Utf8Out head(256);
    head.add(u'\uFEFF');
    if (!rows.headers.isEmpty())
        appendRow(head, rows.headers, u';', true);
    pieces.front() = head.taken();
    if (!rows.totals.isEmpty() && std::count(anyRow.begin(), anyRow.end(), 1) > 0) {
        Utf8Out tail(256);
        appendTotals(tail, rows, u';');
        pieces.back() = tail.taken();
    }
    return pieces;
}

} // namespace

RowSource rowsOf(const Table& table)
{
    RowSource rows{table.headers,
                   qsizetype(table.rows.size()),
                   [&table](qsizetype r, QStringList& cells) {
                       cells = table.rows[size_t(r)];
                       return true;
                   },
                   {},
                   table.totals};
    rows.subtotal = [&table](qsizetype r) {
        return size_t(r) < table.subtotal.size() && table.subtotal[size_t(r)];
    };
    return rows;
}

Table tableOf(const RowSource& rows)
{
    Table table{rows.headers, {}, {}, rows.totals};
    table.rows.reserve(size_t(rows.count));
    QStringList cells;
    for (qsizetype r = 0; r < rows.count; ++r) {
        if (!rows.row(r, cells))
            continue;
        table.rows.push_back(cells);
        if (rows.subtotal)
            table.subtotal.push_back(rows.subtotal(r));
    }
    return table;
}

QString tabSeparated(const Table& table)
{
    return tabSeparatedRows(rowsOf(table));
}

QByteArray csv(const Table& table)
{
    return csvRows(rowsOf(table));
}

bool writeCsv(const QString& path, const Table& table)
{
    return writeCsvRows(path, rowsOf(table));
}

QString tabSeparatedRows(const RowSource& rows)
{
    QString out;
    out.reserve(expectedLength(rows) + 64);
    join(out, rows, u'\t', false);
    return out;
}

QByteArray csvRows(const RowSource& rows)
{
    std::vector<QByteArray> pieces = csvPieces(rows);
    if (pieces.size() == 1)
        return std::move(pieces.front());
    qsizetype size = 0;
    for (const QByteArray& piece : pieces)
        size += piece.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray& piece : pieces)
        bytes += piece;
    return bytes;
}

bool writeCsvRows(const QString& path, const RowSource& rows)
{
    const std::vector<QByteArray> pieces = csvPieces(rows);
    return !work::stopped() && fileio::replace(path, [&pieces](QIODevice& out) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [&out](const QByteArray& piece) { return out.write(piece) == piece.size(); });
    });
}

} // namespace tabletext
