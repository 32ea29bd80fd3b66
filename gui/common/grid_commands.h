#pragma once

#include "common/table_pages.h"
#include "store/table_text.h"

#include <QString>
#include <QStringList>
#include <functional>

struct Context;
class QTableView;

// The commands every grid offers in its context menu: copy (also Ctrl+C), export to CSV and print.
namespace gridcommands {

// The grid as shown: its column headers (when it shows them) and every row that holds a text, or only
// the selected rows.
tabletext::Table table(const QTableView& view);
tabletext::Table selectedRows(const QTableView& view);
// The same rows, read one by one as they are written out.
tabletext::RowSource rowSource(const QTableView& view);
tabletext::RowSource selectedRowSource(const QTableView& view);

// Gives the grid its context menu and Ctrl+C. `heading` is asked at each print and export. The export
// offers the user's documents folder at first, then the folder of the last export of this run.
void install(QTableView& view, Context& context, const std::function<Heading()>& heading);

} // namespace gridcommands
