/*
 * Serves the last built sales report to a table view, asking the report for each text when it is
 * needed. Model rows count from 0, while cell and position take grid rows, where 0 is the header
 * and data starts at 1. Each change of m_report is wrapped in a model reset, so attached views
 * read everything again.
 */
#include "reports/sales_report_model.h"

SalesReportModel::SalesReportModel(QObject* parent)
    : QAbstractTableModel(parent), m_headers(salesreport::headers())
{
}

int SalesReportModel::rowCount(const QModelIndex& parent) const
{
    // An empty report still shows one blank row.
    return parent.isValid() ? 0 : std::max(1, listedRows());
}

int SalesReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : salesreport::ColumnCount;
}

QVariant SalesReportModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_report.cell(index.row(), index.column());
}

QVariant SalesReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_headers.value(section);
}

QString SalesReportModel::cell(int gridRow, int column) const
{
    if (gridRow == 0)
        return m_headers.value(column);
    return m_report.cell(gridRow - 1, column);
}

std::optional<qint32> SalesReportModel::position(int gridRow) const
{
    // Bounded by the listed rows, not by rowCount, so the blank row of an empty report has no
    // position.
    if (gridRow < 1 || gridRow > listedRows())
        return std::nullopt;
    return m_report.rows[size_t(gridRow - 1)].position;
}

void SalesReportModel::setReport(salesreport::Report report)
{
    beginResetModel();
    m_report = std::move(report);
    endResetModel();
}

QByteArray SalesReportModel::takeRecords()
{
    beginResetModel();
    QByteArray records = std::move(m_report.records);
    // A moved-from array has no promised content, so it is emptied explicitly.
    m_report.records = QByteArray();
    endResetModel();
    return records;
}

void SalesReportModel::setRecords(QByteArray records)
{
    beginResetModel();
    m_report.records = std::move(records);
    endResetModel();
}

void SalesReportModel::clear()
{
    setReport({});
}
