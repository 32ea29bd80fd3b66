/*
 * Keeps one number as decimal digits and a line end in a small file of the data directory. Zero is
 * stored by removing the file, which matches the reading of a missing file as 0; contents in
 * another form give nothing.
 */
#include "sales/receipt_number.h"

#include "store/file_io.h"
#include "store/file_kind.h"

#include <algorithm>

namespace receiptnumber {

namespace {

// A number of up to 18 digits and its line end; anything longer is not this file.
constexpr qint64 MaxBytes = 32;

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

} // namespace

std::optional<qint64> last(const QString& dataDir)
{
    switch (filekind::of(path(dataDir))) {
    case filekind::Kind::Missing:
        return 0;
    case filekind::Kind::Other:
        return std::nullopt;
    case filekind::Kind::Regular:
        break;
    }
    // One byte beyond the limit is requested, so that a longer file is noticed instead of being
    // judged by its first 32 bytes.
    const auto bytes = fileio::readStart(path(dataDir), MaxBytes + 1);
    if (!bytes || bytes->size() > MaxBytes || !bytes->endsWith('\n'))
        return std::nullopt;
    const QByteArray digits = bytes->chopped(1);
    // Eighteen digits fit a signed 64-bit number, so the conversion cannot overflow.
    if (digits.isEmpty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return digits.toLongLong();
}

bool setLast(const QString& dataDir, qint64 number)
{
    if (number == 0)
        return fileio::remove(path(dataDir));
    return fileio::replace(path(dataDir), QByteArray::number(number) + '\n');
}

} // namespace receiptnumber
