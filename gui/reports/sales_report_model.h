#pragma once

#include "reports/sales_report_build.h"

#include <QAbstractTableModel>
#include <optional>

// The sales report's grid: the rows of the last build, one empty row when none. Each listed row
// carries its record's journal position; the texts are made only for the rows being painted.
class SalesReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SalesReportModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Grid rows: the header row 0, data rows from 1.
    QString cell(int gridRow, int column) const;
    // The journal position of a listed grid row, and the SaleRows generation it belongs to.
    std::optional<qint32> position(int gridRow) const;
    quint64 generation() const { return m_report.generation; }
    int listedRows() const { return int(m_report.rowCount()); }

    void setReport(salesreport::Report report);
    // The journal copy the texts are taken from, let go and given back while the rows stay.
    QByteArray takeRecords();
    void setRecords(QByteArray records);
    // Back to one empty row that carries no position.
    void clear();

private:
    QStringList m_headers;
    salesreport::Report m_report;
};
