/*
 * Gives the grid the report's cell texts, made from the listing on request.
 */
#include "reports/stock_report_model.h"

StockReportModel::StockReportModel(QObject* parent) : GridTextModel(stockreport::headers(), parent) {}

void StockReportModel::setListing(GoodsListing listing)
{
    beginResetModel();
    m_listing = std::move(listing);
    endResetModel();
}

QString StockReportModel::text(int row, int column) const
{
    // A negative row becomes a huge size_t and fails here too, as does the single row of an empty
    // listing.
    if (size_t(row) >= m_listing.size() || column < 0 || column > 4)
        return {};
    const GoodsCells& cells = m_listing.row(size_t(row));
    return column == 4 ? stockreport::amountText(cells) : cells[size_t(column)];
}
