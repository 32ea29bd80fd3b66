/*
 * Checks how a text is classed as a kind of barcode and how the shop's own barcodes are built from
 * item codes. The kind follows from length, characters and check digit, and a number of a standard
 * length with a wrong check digit gets a kind of its own instead of passing as Code 128. The last
 * test joins the two parts: each code built must be recognised as an in-store one.
 */
#include "barcodes/barcode_text.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

using barcodes::Kind;

struct KindCase
{
    const char* text;
    Kind kind;
};

class BarcodeKindTest : public testing::TestWithParam<KindCase>
{
};

} // namespace

TEST_P(BarcodeKindTest, TellsTheKindAndAMisreadCheckDigit)
{
    // fromLatin1 turns each byte into one character, so the case "\xD0\x9C" is two characters
    // above ASCII and not one Cyrillic letter.
    EXPECT_EQ(barcodes::kindOf(QString::fromLatin1(GetParam().text)), GetParam().kind) << GetParam().text;
}

// In the swapped case the sum is 23 + 3 * 20 = 83, which asks for 7 while the text ends in 1. The
// last two cases stand on either side of the limit of 48 characters, and a blank is accepted
// inside a text but not at its ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarcodeKindTest,
    testing::Values(KindCase{"4006381333931", Kind::Ean13}, KindCase{"5901234123457", Kind::Ean13},
                    KindCase{"4601234567893", Kind::Ean13}, KindCase{"4601234567890", Kind::BadCheckDigit},
                    KindCase{"4006381333932", Kind::BadCheckDigit},
                    // Two digits swapped: the weights 3 and 1 catch it.
                    KindCase{"4003681333931", Kind::BadCheckDigit}, KindCase{"2000000000015", Kind::InStore},
                    KindCase{"2900000000018", Kind::InStore}, KindCase{"2000000000016", Kind::BadCheckDigit},
                    KindCase{"73513537", Kind::Ean8}, KindCase{"96385074", Kind::Ean8},
                    KindCase{"96385075", Kind::BadCheckDigit}, KindCase{"036000291452", Kind::UpcA},
                    KindCase{"036000291453", Kind::BadCheckDigit},
                    // Other lengths of digits, and texts, are Code 128.
                    KindCase{"1234567", Kind::Code128}, KindCase{"12345678901", Kind::Code128},
                    KindCase{"40063813339312", Kind::Code128}, KindCase{"ABC-123", Kind::Code128},
                    KindCase{"A B", Kind::Code128}, KindCase{"", Kind::Invalid},
                    KindCase{" 123", Kind::Invalid}, KindCase{"123 ", Kind::Invalid},
                    KindCase{"12\t3", Kind::Invalid}, KindCase{"\xD0\x9C", Kind::Invalid},
                    KindCase{"123456789012345678901234567890123456789012345678", Kind::Code128},
                    KindCase{"1234567890123456789012345678901234567890123456789", Kind::Invalid}));

TEST(BarcodeTextTest, CyrillicTextIsNoBarcode)
{
    EXPECT_EQ(barcodes::kindOf(QStringLiteral("Молоко")), Kind::Invalid);
    EXPECT_FALSE(barcodes::isValid(QStringLiteral("Молоко")));
    // A misread number has a kind of its own, BadCheckDigit, but is no more valid than a text that
    // is no barcode.
    EXPECT_FALSE(barcodes::isValid(QStringLiteral("4601234567890")));
    EXPECT_TRUE(barcodes::isValid(QStringLiteral("4601234567893")));
}

TEST(BarcodeTextTest, InStoreCodeIsPrefixCodeAndCheckDigit)
{
    // The code is padded to eleven digits after the 2, so even the largest qint32, with ten
    // digits, fits. For 123456 the sum is 11 + 3 * 12 = 47, hence the final 3.
    const std::pair<qint32, const char*> cases[] = {
        {1, "2000000000015"}, {123456, "2000001234563"}, {2147483647, "2021474836474"}};
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(barcodes::inStoreEan13(code), QString::fromLatin1(expected)) << code;
        EXPECT_EQ(barcodes::kindOf(*barcodes::inStoreEan13(code)), Kind::InStore) << code;
    }
    // Goods codes start at 1, so zero and negative numbers give no barcode.
    EXPECT_EQ(barcodes::inStoreEan13(0), std::nullopt);
    EXPECT_EQ(barcodes::inStoreEan13(-5), std::nullopt);
}
