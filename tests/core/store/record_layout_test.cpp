// The record descriptions against the layouts of Base.db and Sale.db, field by field.

#include "store/goods_record.h"
#include "store/journal_record.h"

#include <gtest/gtest.h>

namespace {

// Where a field starts and how many bytes it takes, the length byte included: a category of 20
// characters has a width of 21.
struct Expected
{
    int offset;
    int width;
};

TEST(RecordLayout, GoodsRecordFieldsInFileOrder)
{
    // Category, Name, Qty, Showcase, RetailPrice, WholesalePrice, PurchasePrice, Supplier, Code, MinStock.
    const Expected expected[] = {{0, 21}, {21, 31}, {52, 6},   {58, 31}, {89, 7},
                                 {96, 7}, {103, 7}, {110, 21}, {131, 7}, {138, 6}};
    // In the same order as the offsets above. The three prices share a width of 7, so two of them
    // exchanged in the description would show only in this comparison.
    const QString GoodsItem::*itemSlots[] = {
        &GoodsItem::Category,    &GoodsItem::Name,           &GoodsItem::Qty,           &GoodsItem::Showcase,
        &GoodsItem::RetailPrice, &GoodsItem::WholesalePrice, &GoodsItem::PurchasePrice, &GoodsItem::Supplier,
        &GoodsItem::Code,        &GoodsItem::MinStock};
    // Must hold before the loop, which uses one index for all three arrays.
    ASSERT_EQ(std::size(goodsrecord::Fields), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(goodsrecord::Fields[i].offset, expected[i].offset) << i;
        EXPECT_EQ(goodsrecord::Fields[i].width, expected[i].width) << i;
        EXPECT_TRUE(goodsrecord::Fields[i].slot == itemSlots[i]) << i;
    }
    // The last field ends at 144, so bytes 144 to 147 belong to no field, and the stored count
    // fills the last four bytes, 148 to 151.
    EXPECT_EQ(goodsrecord::StoredCountOffset, 148);
    EXPECT_EQ(goodsrecord::Size, 152);
    EXPECT_EQ(goodsrecord::CategoryChars, 20);
    EXPECT_EQ(goodsrecord::PriceChars, 6);
}

TEST(RecordLayout, JournalRecordFieldsInFileOrder)
{
    // SaleDate, Category, Name, Qty, Price, Sum, Code, PurchasePrice.
    const Expected expected[] = {{0, 11}, {11, 21}, {32, 31}, {63, 6}, {69, 7}, {76, 7}, {83, 7}, {90, 7}};
    const QString SaleRecord::*texts[] = {&SaleRecord::SaleDate, &SaleRecord::Category,     &SaleRecord::Name,
                                          &SaleRecord::Qty,      &SaleRecord::Price,        &SaleRecord::Sum,
                                          &SaleRecord::Code,     &SaleRecord::PurchasePrice};
    ASSERT_EQ(std::size(journalrecord::Fields), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(journalrecord::Fields[i].offset, expected[i].offset) << i;
        EXPECT_EQ(journalrecord::Fields[i].width, expected[i].width) << i;
        EXPECT_TRUE(journalrecord::Fields[i].text == texts[i]) << i;
    }
    // The fields follow each other without gaps and the last ends the record: 90 + 7 = 97.
    EXPECT_EQ(journalrecord::Size, 97);
}

} // namespace
