#pragma once

#include "reports/stock_report_build.h"
#include "ui/string_grid.h"

#include <algorithm>

// The stock report's rows, made into cells only when painted.
class StockReportModel : public GridTextModel
{
    Q_OBJECT
public:
    explicit StockReportModel(QObject* parent = nullptr);

    // Replaces the rows; with none the grid keeps one empty row.
    void setListing(GoodsListing listing);

protected:
    int dataRows() const override { return std::max(1, int(m_listing.size())); }
    QString text(int row, int column) const override;

private:
    GoodsListing m_listing;
};
