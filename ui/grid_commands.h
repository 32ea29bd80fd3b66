#pragma once

#include "store/table_text.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct Context;
class QPrinter;
class QTableView;

// The commands every grid offers in its context menu: copy (also Ctrl+C), export to CSV and print.
namespace gridcommands {

// What a printed grid carries around its table.
struct Heading
{
    QString title;      // the window's caption
    QStringList lines;  // the date range or category, where the window has one
    QStringList totals; // the window's totals, under the table
};

// The grid as shown: its column headers (when it shows them) and every row that holds a text, or only
// the selected rows.
tabletext::Table table(const QTableView& view);
tabletext::Table selectedRows(const QTableView& view);

// Draws the document: title, lines, date and time of printing, the table with its headers on every
// page, then the totals. Each column is at least as wide as its widest word, so that no header and no
// number breaks inside; where the page is too narrow for that the table's font gets smaller.
void print(QPrinter& printer, const tabletext::Table& table, const Heading& heading,
           const QDateTime& printedAt);

// Gives the grid its context menu and Ctrl+C. `heading` is asked at each print and export. The export
// offers the user's documents folder at first, then the folder of the last export of this run.
void install(QTableView& view, Context& context, const std::function<Heading()>& heading);

} // namespace gridcommands
