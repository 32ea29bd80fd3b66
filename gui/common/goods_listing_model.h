#pragma once

#include "common/string_grid.h"
#include "store/goods_order.h"

#include <algorithm>

// A grid over a listing of goods: the listed goods' texts as they were when listed, made into cells only
// when painted, so that a list of 100,000 goods costs no more than its codes. Subclasses say which texts
// a row shows.
class GoodsListingModel : public GridTextModel
{
    Q_OBJECT
public:
    using GridTextModel::GridTextModel;

    // Replaces the rows; with none the grid keeps one empty row.
    void setListing(GoodsListing listing);

protected:
    int dataRows() const override { return std::max(1, int(m_listing.size())); }
    // The cells of listed row `row`, or null past the end.
    const GoodsCells* listedRow(int row) const
    {
        return size_t(row) < m_listing.size() ? &m_listing.row(size_t(row)) : nullptr;
    }

private:
    GoodsListing m_listing;
};
