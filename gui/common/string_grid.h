#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class QTableView;

// The text grid of the windows: a header row 0 and data rows from 1, as a rule at least one data row.
// Rows are addressed as grid rows (data row r is model row r - 1). What the rows hold is the
// subclass's: the texts themselves, or what they are made from when painted.
class GridTextModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // True for a row that totals the rows above it: shown in bold, and left out of a CSV export.
    static constexpr int SubtotalRole = Qt::UserRole + 1;

    explicit GridTextModel(QStringList headers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Header row plus data rows.
    int gridRowCount() const { return dataRows() + 1; }
    // The text of a cell; row 0 is the header row; a row or column past the end holds the empty text.
    QString cell(int gridRow, int column) const;

protected:
    // Data rows held.
    virtual int dataRows() const = 0;
    // The text of data row `row` (from 0); a column past the end holds the empty text.
    virtual QString text(int row, int column) const = 0;
    virtual bool isSubtotal(int /*row*/) const { return false; }

private:
    QStringList m_headers;
};

// A grid of rows of texts.
class StringGridModel : public GridTextModel
{
    Q_OBJECT
public:
    explicit StringGridModel(QStringList headers, QObject* parent = nullptr);

    const std::vector<QStringList>& rows() const { return m_rows; }
    // Replaces the data rows; with none the grid keeps one empty row, unless it shows no row then.
    // `subtotal` marks the rows that total the rows above them.
    void setRows(std::vector<QStringList> rows, std::vector<bool> subtotal = {});
    // From now on a grid without rows shows none.
    void showNoRowWhenEmpty();

protected:
    int dataRows() const override { return int(m_rows.size()); }
    QString text(int row, int column) const override { return m_rows[size_t(row)].value(column); }
    bool isSubtotal(int row) const override
    {
        return size_t(row) < m_subtotal.size() && m_subtotal[size_t(row)];
    }

private:
    std::vector<QStringList> m_rows;
    std::vector<bool> m_subtotal;
    bool m_emptyRowWhenEmpty = true;
};

// Sets a view up as the program's text grid: whole rows, one contiguous range, read-only, fixed rows.
void setUpGrid(QTableView& view, const std::vector<int>& columnWidths, int rowHeight = 18);

// The grid row of the lowest selected row, or of the current row when nothing is selected; 0 when none.
int selectedGridRow(const QTableView& view);
