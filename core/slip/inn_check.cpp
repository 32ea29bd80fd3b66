/*
 * Tests a taxpayer number in three steps, characters, then length, then check digits, and returns
 * the message for the first step that fails. The order is needed: checkDigit reads fixed positions
 * and digit values, so it may run only on 10 or 12 ASCII digits.
 */
#include "slip/inn_check.h"

#include <algorithm>
#include <array>

namespace inn {

namespace {

// The check digit over the digits before it: their sum weighted from the right end of the weights,
// modulo 11, then modulo 10.
int checkDigit(const QString& digits, qsizetype count)
{
    static constexpr std::array<int, 11> Weights{3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    int sum = 0;
    // One table serves three lengths by being read from its right end: 9 digits start at index 2,
    // 10 at index 1, 11 at index 0. The count must not exceed 11, as the unsigned difference would
    // wrap.
    const size_t first = Weights.size() - size_t(count);
    for (qsizetype i = 0; i < count; ++i)
        sum += digits[i].digitValue() * Weights[first + size_t(i)];
    return sum % 11 % 10;
}

} // namespace

std::optional<QString> problem(const QString& number)
{
    if (!std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QStringLiteral("ИНН состоит только из цифр, без пробелов и других знаков.");
    if (number.size() != 10 && number.size() != 12)
        return QStringLiteral("ИНН содержит 10 цифр (организация) или 12 цифр (индивидуальный "
                              "предприниматель), а введено цифр: %1.")
            .arg(number.size());
    const bool sound = number.size() == 10 ? checkDigit(number, 9) == number[9].digitValue()
                                           : checkDigit(number, 10) == number[10].digitValue() &&
                                                 checkDigit(number, 11) == number[11].digitValue();
    if (!sound)
        return QStringLiteral("ИНН %1 неверен: не сходятся контрольные цифры. Проверьте, не ошиблись ли "
                              "вы при вводе.")
            .arg(number);
    return std::nullopt;
}

} // namespace inn
