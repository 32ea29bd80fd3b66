#include "slip/inn_check.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

struct InnCase
{
    const char* number;
    const char* problem; // nothing for a sound number
};

class InnCheckTest : public testing::TestWithParam<InnCase>
{
};

TEST_P(InnCheckTest, SaysWhatIsWrongWithTheNumber)
{
    const InnCase& c = GetParam();
    const auto problem = inn::problem(QString::fromUtf8(c.number));
    if (!c.problem)
        EXPECT_EQ(problem, std::nullopt) << c.number;
    else
        EXPECT_EQ(problem, QString::fromUtf8(c.problem)) << c.number;
}

const char* const Digits = "ИНН состоит только из цифр, без пробелов и других знаков.";

INSTANTIATE_TEST_SUITE_P(
    Numbers, InnCheckTest,
    testing::Values(
        // Organisations: one check digit.
        InnCase{"7707083893", nullptr}, InnCase{"7830002293", nullptr},
        // A check digit of 10 is written 0.
        InnCase{"1000000010", nullptr},
        InnCase{"7707083894", "ИНН 7707083894 неверен: не сходятся контрольные цифры. Проверьте, не ошиблись "
                              "ли вы при вводе."},
        // Two digits swapped keep the sum of the digits but not the weighted one.
        InnCase{"7770083893", "ИНН 7770083893 неверен: не сходятся контрольные цифры. Проверьте, не ошиблись "
                              "ли вы при вводе."},
        // Sole traders: two check digits, each checked.
        InnCase{"500100732259", nullptr},
        InnCase{"500100732269", "ИНН 500100732269 неверен: не сходятся контрольные цифры. Проверьте, не "
                                "ошиблись ли вы при вводе."},
        InnCase{"500100732258", "ИНН 500100732258 неверен: не сходятся контрольные цифры. Проверьте, не "
                                "ошиблись ли вы при вводе."},
        InnCase{"772053920502", "ИНН 772053920502 неверен: не сходятся контрольные цифры. Проверьте, не "
                                "ошиблись ли вы при вводе."},
        InnCase{"77070838",
                "ИНН содержит 10 цифр (организация) или 12 цифр (индивидуальный предприниматель), "
                "а введено цифр: 8."},
        InnCase{"77070838931", "ИНН содержит 10 цифр (организация) или 12 цифр (индивидуальный "
                               "предприниматель), а введено цифр: 11."},
        InnCase{"", "ИНН содержит 10 цифр (организация) или 12 цифр (индивидуальный предприниматель), а "
                    "введено цифр: 0."},
        InnCase{"7707 083893", Digits}, InnCase{"770708389O", Digits},
        // Digits of other scripts are no digits of a taxpayer number.
        InnCase{"٧٧٠٧٠٨٣٨٩٣", Digits}));

} // namespace
