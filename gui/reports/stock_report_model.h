/*
 * Declares the table model that supplies the stock report grid with its headers and cell texts.
 */
#pragma once

#include "common/goods_listing_model.h"
#include "reports/stock_report_build.h"

// The stock report's rows.
class StockReportModel : public GoodsListingModel
{
    Q_OBJECT
public:
    explicit StockReportModel(QObject* parent = nullptr);

protected:
    QString text(int row, int column) const override;
};
