/*
 * Swaps in a new listing within a model reset, so that attached views drop their old indexes and
 * read the rows afresh.
 */
#include "common/goods_listing_model.h"

void GoodsListingModel::setListing(GoodsListing listing)
{
    beginResetModel();
    m_listing = std::move(listing);
    endResetModel();
}
