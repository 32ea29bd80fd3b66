#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// A grid as texts, for the clipboard and for CSV files that a spreadsheet opens without asking. The rows
// count to the work in hand (store/work_progress); stopped there, a text is cut short, and
// work::stopped() says so.
namespace tabletext {

struct Table
{
    QStringList headers; // empty when the grid shows none
    std::vector<QStringList> rows;
    std::vector<bool> subtotal{}; // for each row: whether it totals the rows above it
    QStringList totals{};         // the window's totals, each a whole text such as "Итого: 5 грн."
};

// A grid read row by row, so that a long grid goes to text without a table of all its cells in between.
struct RowSource
{
    QStringList headers; // empty when the grid shows none
    qsizetype count = 0; // rows to ask for
    // Puts the texts of row r (0 .. count - 1) into `cells`, replacing what it held; false leaves the row
    // out.
    std::function<bool(qsizetype r, QStringList& cells)> row;
    // Whether row r totals the rows above it; none does when not set.
    std::function<bool(qsizetype r)> subtotal{};
    QStringList totals{};
    // Whether row() and subtotal() may be called from several threads at once: they only read what
    // nothing changes meanwhile. A long grid then goes to CSV on several threads.
    bool concurrent = false;
};

RowSource rowsOf(const Table& table);
Table tableOf(const RowSource& rows);

// Tab between cells, CR LF after each row; a cell with a tab, a quote or a line break is quoted,
// its quotes doubled, as spreadsheets paste it.
QString tabSeparated(const Table& table);

// UTF-8 with a byte-order mark, ";" between fields, CR LF after each row; a field with a ";", a quote
// or a line break is quoted, its quotes doubled. For a spreadsheet: subtotal rows are left out, so that
// a sum over a column counts each item once; the totals follow the rows, after an empty row, each
// whole in the first column, where it is a text that no sum takes in; a text that a spreadsheet would
// take for a formula gets an apostrophe in front. Without rows, only the header row is written.
QByteArray csv(const Table& table);

// Writes csv(table) to path, replacing a former file atomically; nothing is written when stopped.
bool writeCsv(const QString& path, const Table& table);

// The same, the rows taken one by one.
QString tabSeparatedRows(const RowSource& rows);
QByteArray csvRows(const RowSource& rows);
bool writeCsvRows(const QString& path, const RowSource& rows);

} // namespace tabletext
