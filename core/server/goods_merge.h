#pragma once

#include "store/goods_item.h"

#include <optional>

namespace goodsmerge {

// The item to store when this till changed `read` into `ours` and the store holds `stored` (all
// three as a record holds them): each text as this till made it where it changed it, otherwise as
// stored. Nothing when both changed the same text to different values. With addsToStock, the
// stock is this till's addition on top of the stored stock.
std::optional<GoodsItem> merge(const GoodsItem& read, const GoodsItem& ours, const GoodsItem& stored,
                               bool addsToStock);

} // namespace goodsmerge
