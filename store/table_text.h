#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A grid as texts, for the clipboard and for CSV files that a spreadsheet opens without asking.
namespace tabletext {

struct Table
{
    QStringList headers; // empty when the grid shows none
    std::vector<QStringList> rows;
};

// Tab between cells, CR LF after each row; a cell with a tab, a quote or a line break is quoted,
// its quotes doubled, as spreadsheets paste it.
QString tabSeparated(const Table& table);

// UTF-8 with a byte-order mark, ";" between fields, CR LF after each row; a field with a ";", a quote
// or a line break is quoted, its quotes doubled.
QByteArray csv(const Table& table);

// Writes csv(table) to path, replacing a former file atomically.
bool writeCsv(const QString& path, const Table& table);

} // namespace tabletext
