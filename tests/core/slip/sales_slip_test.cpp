#include "slip/sales_slip.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

SoldReceipt sold(const QString& received)
{
    return {
        7,
        QStringLiteral("21.12.2024"),
        {{"1", QStringLiteral("Сыр"), "2", "12,5", "25"},
         {"12", QStringLiteral("Молоко пастеризованное 3,2% «Домик в деревне» 930 мл"), "1", "99,9", "99,9"},
         {"3", QStringLiteral("Пакет"), "-1", "2", "-2"}},
        received};
}

const shopsettings::Requisites Shop{QStringLiteral("ИП Петров Пётр Петрович"), QStringLiteral("500100732259"),
                                    QStringLiteral("г. Тула, ул. Ленина, д. 1"), QStringLiteral("Кассир"),
                                    QStringLiteral("Петров П. П.")};

TEST(SalesSlipTest, CarriesTheRequisitesTheLinesAndTheTotals)
{
    const slip::Slip s = slip::build(sold(QStringLiteral("150")), Shop, QStringLiteral("руб."));
    EXPECT_EQ(s.title, "Товарный чек № 7");
    EXPECT_EQ(s.date, "от 21.12.2024");
    EXPECT_EQ(s.requisites, (QStringList{"ИП Петров Пётр Петрович", "ИНН 500100732259",
                                         "Адрес: г. Тула, ул. Ленина, д. 1"}));
    EXPECT_EQ(s.headers, (QStringList{"№", "Наименование", "Кол-во", "Цена", "Сумма"}));
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[1], (QStringList{"2", "Молоко пастеризованное 3,2% «Домик в деревне» 930 мл", "1",
                                      "99,9", "99,9"}));
    EXPECT_EQ(s.totals, (std::vector<std::pair<QString, QString>>{
                            {"Итого:", "122,9 руб."}, {"Получено:", "150 руб."}, {"Сдача:", "27,1 руб."}}));
    EXPECT_EQ(s.position, "Кассир");
    EXPECT_EQ(s.person, "Петров П. П.");
}

TEST(SalesSlipTest, LeavesOutWhatIsNotSet)
{
    // Nothing received that is a number: no amount received and no change. No position: "Продавец".
    for (const QString& received : {QString(), QStringLiteral("сто")}) {
        const slip::Slip s = slip::build(sold(received), {}, {});
        EXPECT_EQ(s.requisites, QStringList{});
        EXPECT_EQ(s.totals, (std::vector<std::pair<QString, QString>>{{"Итого:", "122,9"}}));
        EXPECT_EQ(s.position, "Продавец");
        EXPECT_EQ(s.person, "");
    }
}

TEST(SalesSlipTest, AWordLongerThanTheRollIsCutWithoutLosingCharacters)
{
    const QString word = QStringLiteral("Сверхдлинноенаименованиетоварабезединогопробела");
    SoldReceipt receipt = sold({});
    receipt.lines = {{"1", word, "1", "5", "5"}};
    const QStringList lines = slip::rollText(slip::build(receipt, {}, {}), slip::Roll58Chars);
    EXPECT_EQ(lines.mid(3, 3), (QStringList{"1. Сверхдлинноенаименованиетовар", "   абезединогопробела",
                                            "   1 x 5                     = 5"}));
}

struct RollCase
{
    int width;
    QStringList lines;
};

class RollTextTest : public testing::TestWithParam<RollCase>
{
};

TEST_P(RollTextTest, FitsTheRollsLineAndEndsWithTheNotFiscalLine)
{
    const RollCase& c = GetParam();
    const QStringList lines =
        slip::rollText(slip::build(sold(QStringLiteral("150")), Shop, QStringLiteral("руб.")), c.width);
    for (const QString& line : lines)
        EXPECT_LE(line.size(), c.width) << line.toStdString();
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Widths, RollTextTest,
                         testing::Values(RollCase{32,
                                                  {"        ТОВАРНЫЙ ЧЕК № 7",
                                                   "         от 21.12.2024",
                                                   "ИП Петров Пётр Петрович",
                                                   "ИНН 500100732259",
                                                   "Адрес: г. Тула, ул. Ленина, д. 1",
                                                   "--------------------------------",
                                                   "1. Сыр",
                                                   "   2 x 12,5                 = 25",
                                                   "2. Молоко пастеризованное 3,2%",
                                                   "   «Домик в деревне» 930 мл",
                                                   "   1 x 99,9               = 99,9",
                                                   "3. Пакет",
                                                   "   -1 x 2                   = -2",
                                                   "--------------------------------",
                                                   "Итого:                122,9 руб.",
                                                   "Получено:               150 руб.",
                                                   "Сдача:                 27,1 руб.",
                                                   "--------------------------------",
                                                   "Кассир: Петров П. П.",
                                                   "Подпись         ________________",
                                                   "",
                                                   "   Не является кассовым чеком"}},
                                         RollCase{42,
                                                  {"             ТОВАРНЫЙ ЧЕК № 7",
                                                   "              от 21.12.2024",
                                                   "ИП Петров Пётр Петрович",
                                                   "ИНН 500100732259",
                                                   "Адрес: г. Тула, ул. Ленина, д. 1",
                                                   "------------------------------------------",
                                                   "1. Сыр",
                                                   "   2 x 12,5                           = 25",
                                                   "2. Молоко пастеризованное 3,2% «Домик в",
                                                   "   деревне» 930 мл",
                                                   "   1 x 99,9                         = 99,9",
                                                   "3. Пакет",
                                                   "   -1 x 2                             = -2",
                                                   "------------------------------------------",
                                                   "Итого:                          122,9 руб.",
                                                   "Получено:                         150 руб.",
                                                   "Сдача:                           27,1 руб.",
                                                   "------------------------------------------",
                                                   "Кассир: Петров П. П.",
                                                   "Подпись              _____________________",
                                                   "",
                                                   "        Не является кассовым чеком"}}),
                         [](const testing::TestParamInfo<RollCase>& tested) {
                             return "Chars" + std::to_string(tested.param.width);
                         });

} // namespace
