#pragma once

#include "common/goods_listing_model.h"

// The main window's goods list.
class GoodsListModel : public GoodsListingModel
{
    Q_OBJECT
public:
    explicit GoodsListModel(QObject* parent = nullptr);

protected:
    QString text(int row, int column) const override;
};
