/*
 * Checks that reading a number or a text straight from the bytes of a journal field gives what
 * decoding it and using the general conversions gives. A text is laid out as a field, taken back
 * through recordtext::field and compared with cp1251::decode followed by the functions of numbers,
 * first for chosen texts, then for 20000 made ones. The last tests cover taking a part of a field
 * and a length byte larger than the field.
 */
#include "reports/record_text.h"
#include "store/cp1251.h"
#include "store/numbers.h"
#include "support/qt_print.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// A text field as the journal stores it: the length byte, then the characters.
QByteArray stored(const QByteArray& text)
{
    // The result is 31 bytes for texts of up to 30 characters: "12,5" gives the byte 4, four
    // characters and 26 zeros.
    return char(text.size()) + text + QByteArray(30 - text.size(), '\0');
}

class RecordNumberTest : public testing::TestWithParam<const char*>
{
};

} // namespace

// Reading straight from the bytes must agree with the conversions every other command uses.
TEST_P(RecordNumberTest, AgreesWithTheGeneralConversions)
{
    const QByteArray text = GetParam();
    // A Field points into these bytes, so they are kept in a variable that outlives it.
    const QByteArray bytes = stored(text);
    const recordtext::Field field = recordtext::field(bytes.constData(), 0, 31);
    const QString decoded = cp1251::decode(text);
    EXPECT_EQ(recordtext::decode(field), decoded);
    EXPECT_EQ(recordtext::number(field), numbers::parseNumber(decoded)) << text.constData();
    EXPECT_EQ(recordtext::whole(field), numbers::parseWhole(decoded)) << text.constData();
}

INSTANTIATE_TEST_SUITE_P(Texts, RecordNumberTest,
                         testing::Values("12,5", " 12,5 ", "\t3\r", "+3", "-2", "1e3", "1E-2", "1,", ",5", "",
                                         "-", "1.5", "12,5x", "1 000",
                                         "\xA0"
                                         "12",
                                         "1e", "--1", "0012", "2147483647", "2147483648", "-2147483648",
                                         "-2147483649", "99999999999", "\xC0\xC1", "0,1", "-0", "-0,0",
                                         "123456789012345", "1234567890123456", "9,99999999999999",
                                         "0,000000000000000000001", "1,7976931348623", "00000000000000,1"));

// Short decimals take a quicker way than the full conversion; over many of them the two agree.
TEST(RecordNumberFastTest, ManyDecimalsAgreeWithTheGeneralConversion)
{
    std::uint64_t seed = 12345;
    const auto next = [&] { return seed = seed * 6364136223846793005u + 1442695040888963407u; };
    for (int n = 0; n < 20000; ++n) {
        // The top four bits give 0 to 15, so the remainder makes 1 to 15 digits.
        const int digits = 1 + int(next() >> 60) % 15;
        QByteArray text = (next() >> 63) ? "-" : "";
        QByteArray number;
        for (int d = 0; d < digits; ++d)
            number += char('0' + (next() >> 33) % 10);
        // A point equal to digits leaves a whole number; 0 puts the comma first, as in ",5".
        const int point = int((next() >> 40) % std::uint64_t(digits + 1));
        if (point < digits)
            number.insert(point, ',');
        text += number;
        const QByteArray bytes = stored(text);
        const auto read = recordtext::number(recordtext::field(bytes.constData(), 0, 31));
        const auto expected = numbers::parseNumber(cp1251::decode(text));
        ASSERT_EQ(read.has_value(), expected.has_value()) << text.constData();
        if (read) {
            // Comparing the bits also tells -0 from 0, which == takes as equal.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*expected))
                << text.constData();
        }
    }
}

TEST(RecordTextTest, MidTakesCharactersAsCopyDoes)
{
    const QByteArray bytes = stored("05.01.2010");
    const recordtext::Field date = recordtext::field(bytes.constData(), 0, 11);
    EXPECT_EQ(recordtext::decode(recordtext::mid(date, 0, 2)), QStringLiteral("05"));
    EXPECT_EQ(recordtext::decode(recordtext::mid(date, 6, 4)), QStringLiteral("2010"));
    // Four characters are asked for from the ninth on, but only two are left of the ten.
    EXPECT_EQ(recordtext::decode(recordtext::mid(date, 8, 4)), QStringLiteral("10"));
    EXPECT_EQ(recordtext::mid(date, 12, 4).size, 0);
}

TEST(RecordTextTest, DamagedLengthByteReadsAsTheWholeField)
{
    QByteArray bytes(11, '7');
    // A field of 11 bytes has room for 10 characters, so a length of 200 is cut to 10.
    bytes[0] = char(200);
    EXPECT_EQ(recordtext::field(bytes.constData(), 0, 11).size, 10);
}
