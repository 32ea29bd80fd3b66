#include "reports/record_text.h"
#include "reports/sale_reading.h"

#include <QByteArray>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

recordtext::Field fieldOf(const QByteArray& text)
{
    return {text.constData(), int(text.size())};
}

// The general way: the product of the numbers the texts read as, written out and read back.
double shownTheLongWay(const QByteArray& a, const QByteArray& b)
{
    return salereading::shownValue(*recordtext::number(fieldOf(a)) * *recordtext::number(fieldOf(b)));
}

// Texts of the kind the journal holds: quantities and prices of up to six characters.
QByteArray journalNumber(std::uint64_t r)
{
    QByteArray text = r % 7 == 0 ? "-" : "";
    text += QByteArray::number(qulonglong(r >> 8) % 1000000);
    const int decimals = int((r >> 4) % 4);
    if (decimals > 0 && text.size() > decimals)
        text.insert(text.size() - decimals, ',');
    return text.left(6);
}

} // namespace

// The quick way must give exactly what writing the product out and reading it back gives.
TEST(ShownProductTest, AgreesWithWritingTheProductOut)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"3", "0,1"},       {"1", "8"},       {"7", "0,7"},        {"12", "1234,5"},   {"-3", "9,99"},
        {"99999", "99999"}, {"3", ",3"},      {"5", "12,"},        {"11", "0,011"},    {"3", "33,333"},
        {"-7", "-0,07"},    {"1", "999999"},  {"65535", "0,0001"}, {"10", "0,0001"},   {"49", "1,01"},
        {"9", "111111"},    {"33", "30,303"}, {"97", "1,0309"},    {"100", "0,00001"}, {"3", "0,0002"}};
    for (const auto& [a, b] : cases) {
        const auto quick = salereading::shownProduct(fieldOf(a), fieldOf(b));
        ASSERT_TRUE(quick) << a.constData() << " × " << b.constData();
        EXPECT_EQ(*quick, shownTheLongWay(a, b)) << a.constData() << " × " << b.constData();
    }
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    const auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 7;
        h ^= h << 17;
        return h;
    };
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const QByteArray a = journalNumber(next());
        const QByteArray b = journalNumber(next());
        if (const auto quick = salereading::shownProduct(fieldOf(a), fieldOf(b))) {
            ++compared;
            ASSERT_EQ(*quick, shownTheLongWay(a, b)) << a.constData() << " × " << b.constData();
        }
    }
    // Journal texts are plain decimals: the sweep must have gone the quick way nearly always.
    EXPECT_GT(compared, 190000);
}

// Anything but a plain decimal goes the general way.
TEST(ShownProductTest, LeavesOtherTextsToTheGeneralWay)
{
    for (const QByteArray text : {"", "-", ",", "1,2,3", " 12", "12 ", "+3", "1e3", "1.5", "\xA0\x31"}) {
        EXPECT_FALSE(salereading::shownProduct(fieldOf(text), fieldOf("2"))) << text.constData();
        EXPECT_FALSE(salereading::shownProduct(fieldOf("2"), fieldOf(text))) << text.constData();
    }
    // A product of 16 digits may lie between two texts of 15: left to writing it out.
    EXPECT_FALSE(salereading::shownProduct(fieldOf("99999999"), fieldOf("99999999")));
}
