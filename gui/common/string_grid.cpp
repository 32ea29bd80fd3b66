/*
 * Feeds table views with rows of text and translates between model rows, counted from 0, and grid
 * rows, where 0 is the header. The base model answers both a view and callers of cell() from the
 * subclass's text, while StringGridModel stores the rows and puts in an empty one when it has
 * none. The free functions prepare a view and read the chosen row back as a grid row.
 */
#include "common/string_grid.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

GridTextModel::GridTextModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers))
{
}

int GridTextModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : dataRows();
}

int GridTextModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant GridTextModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case SubtotalRole:
        return isSubtotal(index.row());
    case Qt::FontRole:
        if (isSubtotal(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant GridTextModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_headers.value(section);
}

QString GridTextModel::cell(int gridRow, int column) const
{
    if (gridRow == 0)
        return m_headers.value(column);
    // With three data rows, grid rows 1 to 3 read model rows 0 to 2, and 4 gives the empty text.
    // The check matters because text() may index its rows unchecked.
    if (gridRow < 0 || gridRow > dataRows())
        return {};
    return text(gridRow - 1, column);
}

StringGridModel::StringGridModel(QStringList headers, QObject* parent)
    : GridTextModel(std::move(headers), parent), m_rows(1, QStringList())
{
}

void StringGridModel::setRows(std::vector<QStringList> rows, std::vector<bool> subtotal)
{
    // The reset makes attached views drop their selection and current row.
    beginResetModel();
    m_rows = std::move(rows);
    m_subtotal = std::move(subtotal);
    if (m_rows.empty() && m_emptyRowWhenEmpty)
        m_rows.emplace_back();
    endResetModel();
}

void StringGridModel::showNoRowWhenEmpty()
{
    // Cleared before setRows, which would otherwise put the empty row straight back.
    m_emptyRowWhenEmpty = false;
    if (m_rows.size() == 1 && m_rows.front().isEmpty())
        setRows({});
}

void setUpGrid(QTableView& view, const std::vector<int>& columnWidths, int rowHeight)
{
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ContiguousSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setWordWrap(false);
    view.setTabKeyNavigation(false);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(rowHeight);
    view.verticalHeader()->setMinimumSectionSize(rowHeight);
    view.horizontalHeader()->setHighlightSections(false);
    view.horizontalHeader()->setFixedHeight(rowHeight + 2);
    view.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A width takes hold only on an existing column, so the model must be set on the view first.
    for (size_t c = 0; c < columnWidths.size(); ++c)
        view.setColumnWidth(int(c), columnWidths[c]);
}

int selectedGridRow(const QTableView& view)
{
    int lowest = -1;
    if (const QItemSelectionModel* selection = view.selectionModel()) {
        // A selection of model rows 2 to 4 has bottom 4 and returns grid row 5.
        for (const QItemSelectionRange& range : selection->selection())
            lowest = std::max(lowest, range.bottom());
        if (lowest < 0 && selection->currentIndex().isValid())
            lowest = selection->currentIndex().row();
    }
    // With nothing found, -1 becomes 0.
    return lowest + 1;
}
