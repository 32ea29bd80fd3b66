/*
 * Pins down the conversions between numbers and the program's texts with a decimal comma. Tables
 * of fixed cases come first; then the general form and the half-even rounding are compared over
 * many values with slower references, generalByPrintf and std::nearbyint. The random values come
 * from fixed seeds, so a failure can be repeated. The parse functions answer bad text with an
 * empty optional, while toWhole and toNumber throw SkladixError.
 */
#include "store/error.h"
#include "store/numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

TEST(Numbers, GeneralForm)
{
    // The text carries at most 15 significant digits: 0.1 + 0.2 is held as slightly more than 0.3
    // and still gives 0,3, and the 16 digits of 1234567890123456 are rounded to 15. That value
    // also needs an exponent, as plain notation ends below 1E15; at the small end 0,00001 is the
    // last power of ten written plainly.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12,5"},
        {3, "3"},
        {-25, "-25"},
        {0, "0"},
        {37.5, "37,5"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1,23456789012346E15"},
        {1e20, "1E20"},
        {-0.5, "-0,5"},
        {1234.56, "1234,56"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers::general(c.value).toStdString(), c.text) << c.value;
}

TEST(Numbers, FixedFormRoundsHalvesAwayFromZeroOnTheValueAsHeld)
{
    // Texts are padded on the left to 10 characters and use a point, not the comma. 0.125 is held
    // exactly, so its half goes up to 0.13, while 2.675 is held slightly below and gives 2.67. A
    // longer number is not cut: 123456789.50 takes 12 characters. -0.001 loses its minus along
    // with its digits.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0.125, "      0.13"}, {2.675, "      2.67"},         {1234.5, "   1234.50"}, {0, "      0.00"},
        {30, "     30.00"},    {-0.125, "     -0.13"},        {12.5, "     12.50"},   {99.995, "    100.00"},
        {-30, "    -30.00"},   {123456789.5, "123456789.50"}, {-0.001, "      0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers::fixed2(c.value).toStdString(), c.text) << c.value;
}

TEST(Numbers, RoundHalfEven)
{
    // A tie goes to the even neighbour: 12.5 lies between 12 and 13 and gives 12, 37.5 gives 38.
    // Away from a tie the nearer whole number wins, as 2.6 gives 3.
    EXPECT_EQ(numbers::roundHalfEven(12.5), 12);
    EXPECT_EQ(numbers::roundHalfEven(37.5), 38);
    EXPECT_EQ(numbers::roundHalfEven(150), 150);
    EXPECT_EQ(numbers::roundHalfEven(-2.5), -2);
    EXPECT_EQ(numbers::roundHalfEven(2.6), 3);
}

TEST(Numbers, ParsesDecimalsWithTheComma)
{
    // Spaces around the number are accepted, spaces inside it are not. Digits may be missing on
    // one side of the comma, but a point, a second comma or an exponent without digits makes the
    // whole text invalid, and so does a value too large for a double.
    const struct
    {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12,5", 12.5},
        {" 3 ", 3.0},
        {"-25", -25.0},
        {"0,00001", 0.00001},
        {"1E20", 1e20},
        {"1,5E-6", 1.5e-6},
        {",5", 0.5},
        {"5,", 5.0},
        {"+2", 2.0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"12.5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1E", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers::parseNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Numbers, ParsesWholeNumbersInThe32BitRange)
{
    // Both ends of the 32-bit range parse, and one past the upper end is refused rather than
    // wrapped. Unlike parseNumber, a leading space is refused too.
    const struct
    {
        const char* text;
        std::optional<qint32> value;
    } cases[] = {
        {"0", 0},
        {"12", 12},
        {"-3", -3},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {" 1", std::nullopt},
        {"Код", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers::parseWhole(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Numbers, ConversionFailureEndsTheCommandWithAMessage)
{
    try {
        numbers::toWhole(QStringLiteral("Код"));
        // Reached only if toWhole returns, which would otherwise let the test pass without
        // checking the message.
        FAIL() << "no failure";
    } catch (const SkladixError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("«Код» не является целым числом"));
    }
    EXPECT_THROW(numbers::toNumber(QString()), SkladixError);
}

namespace {

// The general form as it was first written, through printf: the reference for the faster one.
std::string generalByPrintf(double value)
{
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits: 12.5 becomes
    // 1.25000000000000e+01.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const std::string text(buf);
    const auto ePos = text.find('e');
    // The exponent is taken from the rounded text, not from the value: 999999999999999.5 rounds up
    // to 1.00000000000000e+15 and so must be written as 1E15.
    const int exponent = std::stoi(text.substr(ePos + 1));
    std::string digits;
    for (size_t k = 0; k < ePos; ++k) {
        if (text[k] >= '0' && text[k] <= '9')
            digits.push_back(text[k]);
    }
    // One digit has to stay, because the branches below use digits[0].
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1)
            out += ',' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        // For 0.00001 the exponent is -5, which puts four zeros between the comma and the 1.
        out += "0," + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        // 1234.56 has exponent 3, so four of its digits 123456 go before the comma. For 100 the
        // digits have shrunk to a single 1, and two zeros are put back.
        const size_t intDigits = size_t(exponent) + 1;
        if (digits.size() <= intDigits)
            out += digits + std::string(intDigits - digits.size(), '0');
        else
            out += digits.substr(0, intDigits) + ',' + digits.substr(intDigits);
    }
    return out;
}

} // namespace

TEST(Numbers, GeneralFormGivesThePrintfTextsOverManyValues)
{
    std::mt19937_64 random(12345);
    std::vector<double> values = {1e15,
                                  999999999999999.0,
                                  999999999999999.5,
                                  1e-5,
                                  0.0000099999999999999995,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  2.0 / 3,
                                  1e300,
                                  -1e-300,
                                  4.9e-324,
                                  123456789012345678.0,
                                  0.5,
                                  -0.5,
                                  12.5,
                                  -3.75};
    for (int k = -200000; k <= 200000; k += 7) {
        values.push_back(k * 0.01);
        values.push_back(k * 1.25);
        values.push_back(k * 0.3 * 17);
    }
    for (int k = 0; k < 200000; ++k) {
        // Powers of ten from -30 to 29 spread the values over both notations.
        const double magnitude = std::pow(10.0, double(int(random() % 60) - 30));
        values.push_back((double(random() % 2000000) / 1000 - 1000) * magnitude);
        double bits;
        // Random bits taken as a double reach exponents the scaled values do not. Infinities and
        // NaN have no general form to compare, so they are dropped.
        const quint64 raw = random();
        std::memcpy(&bits, &raw, sizeof bits);
        if (std::isfinite(bits) && bits != 0)
            values.push_back(bits);
    }
    for (double v : values) {
        // Zero is left to GeneralForm, which checks its text.
        if (v == 0)
            continue;
        ASSERT_EQ(numbers::general(v).toStdString(), generalByPrintf(v)) << std::hexfloat << v;
    }
}

TEST(Numbers, RoundHalfEvenGivesWhatRoundingToNearestGives)
{
    std::mt19937_64 random(54321);
    // 4503599627370495.5 is the last double with a fraction before all of them are whole. The
    // neighbour just below 0.5 must give 0, though adding 0.5 and taking the floor would give 1.
    std::vector<double> values = {0.5,
                                  1.5,
                                  2.5,
                                  -0.5,
                                  -1.5,
                                  -2.5,
                                  -0.4,
                                  0.4,
                                  4503599627370495.5,
                                  1e300,
                                  -1e300,
                                  std::nextafter(0.5, 0.0),
                                  std::nextafter(0.5, 1.0),
                                  -std::nextafter(2.5, 3.0)};
    for (int k = -100000; k <= 100000; ++k)
        values.push_back(k * 0.25);
    for (int k = 0; k < 100000; ++k)
        values.push_back((double(random() % 20000000) / 1000 - 10000) *
                         std::pow(10.0, double(int(random() % 20) - 5)));
    for (double v : values) {
        const double expected = std::nearbyint(v); // the program rounds to nearest throughout
        const double r = numbers::roundHalfEven(v);
        ASSERT_EQ(r, expected) << std::hexfloat << v;
        // Compared apart because -0.0 == 0.0: -0.4 must round to a zero that keeps its minus.
        ASSERT_EQ(std::signbit(r), std::signbit(expected)) << std::hexfloat << v;
    }
}

// The general form of any finite value reads back as a number that gives the same text again.
TEST(Numbers, EveryFiniteValueWrittenReadsBack)
{
    const double max = std::numeric_limits<double>::max();
    struct Case
    {
        double value;
        const char* text;
    };
    // The largest double would round to 1,79769313486232E308, which is beyond the range and could
    // not be parsed again, so the expected text ends in 231 instead. A shorter text such as
    // 1,7976931348623E308 is not affected.
    for (const Case& c : {Case{max, "1,79769313486231E308"}, Case{-max, "-1,79769313486231E308"},
                          Case{std::nextafter(max, 0.0), "1,79769313486231E308"},
                          Case{1.79769313486231e308, "1,79769313486231E308"},
                          Case{1.7976931348623e308, "1,7976931348623E308"},
                          Case{std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"}}) {
        const QString text = numbers::general(c.value);
        EXPECT_EQ(text.toStdString(), c.text);
        const auto back = numbers::parseNumber(text);
        ASSERT_TRUE(back) << c.text;
        // The texts are compared and not the values, since 15 digits do not restore every double:
        // the largest one comes back slightly smaller.
        EXPECT_EQ(numbers::general(*back), text);
    }
}
