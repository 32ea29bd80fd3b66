/*
 * Turns a table into delimited text, tab separated or as CSV with semicolons, through one shared
 * routine that quotes fields and ends each row with CRLF.
 */
#include "store/table_text.h"

#include "store/file_io.h"

namespace tabletext {

namespace {

QString joined(const Table& table, QChar separator)
{
    const auto field = [&](const QString& text) {
        // A field is quoted only if it holds the separator, a quote or a line break, so a
        // semicolon is quoted in CSV but not in tab separated text.
        if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') &&
            !text.contains(u'\r'))
            return text;
        QString quoted = text;
        // Inner quotes are doubled: a"b comes out as "a""b".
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
    for (const QStringList& cells : table.rows)
        row(cells);
    return out;
}

} // namespace

QString tabSeparated(const Table& table)
{
    return joined(table, u'\t');
}

QByteArray csv(const Table& table)
{
    // The leading byte order mark tells programs that would assume a local code page that this is
    // UTF-8.
    return QByteArray("\xEF\xBB\xBF") + joined(table, u';').toUtf8();
}

bool writeCsv(const QString& path, const Table& table)
{
    return fileio::replace(path, csv(table));
}

} // namespace tabletext
