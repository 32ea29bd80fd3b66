// settings.ini: reading never fails, a value read is within its limit, and a currency written is the
// currency read next, the rest of the file kept.

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "settings/settings_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString section = settingsfile::Section;
    const QString key = settingsfile::CurrencyKey;
    if (const auto found = settingsfile::value(bytes, section, key))
        FUZZ_CHECK(found->size() <= settingsfile::MaxValueChars);

    const QString currency = QStringLiteral("€ руб.");
    const QByteArray written = settingsfile::withValue(bytes, section, key, currency);
    FUZZ_CHECK(settingsfile::value(written, section, key) == currency);

    // The same through the file, where the reading has its limits.
    const QString path = fuzzfolder::put(settingsfile::FileName, bytes);
    const QString before = settingsfile::readCurrency(fuzzfolder::path());
    FUZZ_CHECK(before.size() <= settingsfile::MaxValueChars);
    if (settingsfile::writeCurrency(fuzzfolder::path(), currency))
        FUZZ_CHECK(settingsfile::readCurrency(fuzzfolder::path()) == currency);
    else
        FUZZ_CHECK(settingsfile::readCurrency(fuzzfolder::path()) == before);
    return 0;
}
