/*
 * Makes ICU collation keys and compares them as plain bytes. KeyCollator takes over a QCollator's
 * settings and writes the keys; SortKeys packs them into blocks owned by each part and keeps a
 * pointer and a size per entry, so a SortKey it hands out is good only while those blocks live.
 * The comparisons work on whole keys or on the first level alone, which ends before the first
 * LevelEnd byte or at the key's end.
 */
#include "store/sort_keys.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unicode/ucol.h>

namespace {

constexpr uint8_t LevelEnd = 1;

// The first byte at which two keys differ; the shorter's size when one begins the other.
uint32_t firstDifference(SortKey a, SortKey b)
{
    const uint32_t n = std::min(a.size, b.size);
    uint32_t i = 0;
    // Eight bytes at a time. In little-endian order the lowest set bit of x ^ y lies in the first
    // differing byte: an xor of 0x50000 has 16 trailing zeros, so the offset is 2.
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a.bytes + i, 8);
        std::memcpy(&y, b.bytes + i, 8);
        if (x != y)
            return i + uint32_t(__builtin_ctzll(x ^ y) / 8);
    }
    while (i < n && a.bytes[i] == b.bytes[i])
        ++i;
    return i;
}

uint32_t firstLevelSize(SortKey key)
{
    const void* end = std::memchr(key.bytes, LevelEnd, key.size);
    return end ? uint32_t(static_cast<const uint8_t*>(end) - key.bytes) : key.size;
}

} // namespace

int compareKeys(SortKey a, SortKey b)
{
    const int c = std::memcmp(a.bytes, b.bytes, std::min(a.size, b.size));
    return c != 0 ? c : int(a.size) - int(b.size);
}

// First levels 5 6 and 5 7 give true, differing at index 1 before either ends. Levels 5 and 5 7
// give false, for the first has ended there.
bool firstLevelsDiffer(SortKey a, SortKey b)
{
    const uint32_t i = firstDifference(a, b);
    // The bytes before i are both keys', so one search tells whether either level ended before.
    return i < a.size && i < b.size && a.bytes[i] > LevelEnd && b.bytes[i] > LevelEnd &&
           std::memchr(a.bytes, LevelEnd, i) == nullptr;
}

bool firstLevelBegins(SortKey a, SortKey b)
{
    const uint32_t n = firstLevelSize(a);
    return n <= firstLevelSize(b) && std::memcmp(a.bytes, b.bytes, n) == 0;
}

KeyCollator::KeyCollator(const QCollator& like)
{
    // Opened and set as QCollator opens and sets its own.
    const QByteArray name = like.locale().bcp47Name().replace(u'-', u'_').toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("no collator for " + name.toStdString());
    const auto set = [&](UColAttribute attribute, UColAttributeValue value) {
        // ICU calls do nothing when handed a failed status, so each setting starts afresh.
        status = U_ZERO_ERROR;
        ucol_setAttribute(m_collator, attribute, value, &status);
    };
    set(UCOL_NORMALIZATION_MODE, UCOL_ON);
    set(UCOL_STRENGTH, like.caseSensitivity() == Qt::CaseSensitive ? UCOL_DEFAULT_STRENGTH : UCOL_SECONDARY);
    set(UCOL_NUMERIC_COLLATION, like.numericMode() ? UCOL_ON : UCOL_OFF);
    set(UCOL_ALTERNATE_HANDLING, like.ignorePunctuation() ? UCOL_SHIFTED : UCOL_NON_IGNORABLE);
}

KeyCollator::~KeyCollator()
{
    ucol_close(m_collator);
}

uint32_t KeyCollator::write(QStringView text, uint8_t* out, uint32_t room) const
{
    return uint32_t(ucol_getSortKey(m_collator, reinterpret_cast<const UChar*>(text.data()),
                                    int32_t(text.size()), out, int32_t(room)));
}

SortKeys::SortKeys(size_t entries, size_t parts) : m_keys(entries), m_parts(parts) {}

void SortKeys::make(size_t part, size_t i, const KeyCollator& collator, QStringView text)
{
    // Blocks grow from small to large, so that the keys of a few entries take little memory.
    constexpr size_t FirstBlock = 512;
    constexpr size_t LargestBlock = 64 * 1024;
    Blocks& own = m_parts[part];
    // A part's first call has no block yet: room is 0, so this only measures the key.
    uint32_t size = collator.write(text, own.free, uint32_t(own.room));
    if (size > own.room) {
        const size_t grown = own.blocks.empty() ? FirstBlock : std::min(LargestBlock, 2 * own.last);
        const size_t room = std::max<size_t>(grown, size);
        // Growth follows `grown`, not the real room: a first key of 700 bytes gets a block of 700,
        // yet the next block doubles from 512.
        own.last = grown;
        // Blocks are added, never resized, so the pointers in earlier keys stay good; the unused
        // end of the former block is given up.
        own.blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(room));
        own.free = own.blocks.back().get();
        own.room = room;
        size = collator.write(text, own.free, uint32_t(own.room));
    }
    m_keys[i] = {own.free, size};
    own.free += size;
    own.room -= size;
}
