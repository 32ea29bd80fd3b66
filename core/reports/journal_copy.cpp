#include "reports/journal_copy.h"

#include "store/storage.h"

#include <cstdint>
#include <cstring>

namespace journalcopy {

namespace {

// Eight bytes a step, mixed by multiplication: quick over a hundred megabytes, and any changed byte
// changes the result but by a one in 2^64 chance.
quint64 checksumOf(const char* data, qsizetype size)
{
    constexpr std::uint64_t Mul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = std::uint64_t(size) * Mul;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        h = (h ^ word) * Mul;
        h ^= h >> 29;
    }
    for (; i < size; ++i)
        h = (h ^ std::uint8_t(data[i])) * Mul;
    return h ^ (h >> 32);
}

} // namespace

LetGo letGo(QByteArray& records)
{
    const LetGo was{records.size(), checksumOf(records.constData(), records.size())};
    records = QByteArray();
    return was;
}

std::optional<QByteArray> readBack(std::optional<QByteArray> journal, const LetGo& was)
{
    if (!journal || journal->size() < was.size || checksumOf(journal->constData(), was.size) != was.checksum)
        return std::nullopt;
    journal->truncate(was.size);
    return journal;
}

std::optional<QByteArray> readBack(const Storage& storage, const LetGo& was)
{
    return readBack(storage.readJournal(), was);
}

} // namespace journalcopy
