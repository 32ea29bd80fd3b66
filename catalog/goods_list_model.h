#pragma once

#include "catalog/goods_order.h"
#include "ui/string_grid.h"

#include <algorithm>

// The main window's goods list: the listed goods' texts as they were when listed, made into cells only
// when painted, so that a list of 100,000 goods costs no more than its codes.
class GoodsListModel : public GridTextModel
{
    Q_OBJECT
public:
    explicit GoodsListModel(QObject* parent = nullptr);

    // Replaces the rows; with none the grid keeps one empty row.
    void setListing(GoodsListing listing);

protected:
    int dataRows() const override { return std::max(1, int(m_listing.size())); }
    QString text(int row, int column) const override;

private:
    GoodsListing m_listing;
};
