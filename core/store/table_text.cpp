#include "store/table_text.h"

#include "store/file_io.h"
#include "store/numbers.h"

namespace tabletext {

namespace {

// Spreadsheets take a cell beginning with one of these for a formula; a number such as -25 or -3,5
// stays a number.
QString asText(const QString& text)
{
    if (text.isEmpty() || !QStringLiteral("=+-@\t\r").contains(text.front()) || numbers::parseNumber(text))
        return text;
    return u'\'' + text;
}

QString joined(const Table& table, QChar separator, bool forSpreadsheet = false)
{
    const auto field = [&](QString text) {
        if (forSpreadsheet)
            text = asText(text);
        if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') &&
            !text.contains(u'\r'))
            return text;
        QString quoted = text;
        quoted.replace(u'"', QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    };
    QString out;
    const auto row = [&](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += separator;
            out += field(cells[c]);
        }
        out += QStringLiteral("\r\n");
    };
    if (!table.headers.isEmpty())
        row(table.headers);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (!forSpreadsheet || r >= table.subtotal.size() || !table.subtotal[r])
            row(table.rows[r]);
    }
    if (forSpreadsheet && !table.rows.empty() && !table.totals.isEmpty()) {
        out += QStringLiteral("\r\n");
        for (const QString& total : table.totals)
            row({total});
    }
    return out;
}

} // namespace

QString tabSeparated(const Table& table)
{
    return joined(table, u'\t');
}

QByteArray csv(const Table& table)
{
    return QByteArray("\xEF\xBB\xBF") + joined(table, u';', true).toUtf8();
}

bool writeCsv(const QString& path, const Table& table)
{
    return fileio::replace(path, csv(table));
}

} // namespace tabletext
