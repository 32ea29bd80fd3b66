// The number texts: whatever is typed, a number read is written in the general form and read back
// as the same number, and a whole number comes back exactly.

#include "fuzz_check.h"
#include "store/cp1251.h"
#include "store/numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = cp1251::decode(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto whole = numbers::parseWhole(text))
        FUZZ_CHECK(numbers::parseWhole(QString::number(*whole)) == whole);

    const auto number = numbers::parseNumber(text);
    if (!number)
        return 0;
    const double value = *number;
    FUZZ_CHECK(std::isfinite(value));
    const QString general = numbers::general(value);
    FUZZ_CHECK(!general.contains(u'.') && !general.isEmpty());
    FUZZ_CHECK(numbers::fixed2(value).size() >= 10);
    // Fifteen digits round the widest doubles up past the largest one; that text is looked at apart.
    if (std::fabs(value) >= 1e308)
        return 0;
    const auto back = numbers::parseNumber(general);
    FUZZ_CHECK(back);
    FUZZ_CHECK(std::fabs(*back - value) <= std::fabs(value) * 1e-14);
    FUZZ_CHECK(numbers::general(*back) == general);
    return 0;
}
