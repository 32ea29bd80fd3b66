#pragma once

#include "store/goods_item.h"

// The layout of one Base.db record: each text field as a length byte, the characters and filler up to
// its width, and the GoodsCount at the time of writing. Everything that limits a goods text to what the
// file keeps takes the width from here.
namespace goodsrecord {

struct Field
{
    int offset;
    int width; // bytes, the length byte included
    QString GoodsItem::*slot;
    constexpr int chars() const { return width - 1; }
};

constexpr int Size = 152;

constexpr Field Category{0, 21, &GoodsItem::Category};
constexpr Field Name{21, 31, &GoodsItem::Name};
constexpr Field Qty{52, 6, &GoodsItem::Qty};
constexpr Field Showcase{58, 31, &GoodsItem::Showcase};
constexpr Field RetailPrice{89, 7, &GoodsItem::RetailPrice};
constexpr Field WholesalePrice{96, 7, &GoodsItem::WholesalePrice};
constexpr Field PurchasePrice{103, 7, &GoodsItem::PurchasePrice};
constexpr Field Supplier{110, 21, &GoodsItem::Supplier};
constexpr Field Code{131, 7, &GoodsItem::Code};
constexpr Field MinStock{138, 6, &GoodsItem::MinStock};
constexpr int StoredCountOffset = 148; // 32-bit signed, little-endian; 144 to 147 are reserved

// In the order of the record.
constexpr Field Fields[] = {Category,       Name,          Qty,      Showcase, RetailPrice,
                            WholesalePrice, PurchasePrice, Supplier, Code,     MinStock};

// As many characters of a category as a goods record keeps: a longer category name loses its goods.
constexpr int CategoryChars = Category.chars();
// Every price field has the same width.
constexpr int PriceChars = RetailPrice.chars();
static_assert(PriceChars == WholesalePrice.chars() && PriceChars == PurchasePrice.chars());

} // namespace goodsrecord
