/*
 * Gives the stock report's cell texts: columns 0 to 3 are stored, column 4 is computed, anything
 * else is empty.
 */
#include "reports/stock_report_model.h"

StockReportModel::StockReportModel(QObject* parent) : GoodsListingModel(stockreport::headers(), parent) {}

QString StockReportModel::text(int row, int column) const
{
    const GoodsCells* cells = listedRow(row);
    if (!cells || column < 0 || column > 4)
        return {};
    return column == 4 ? stockreport::amountText(*cells) : (*cells)[size_t(column)];
}
