/*
 * Hashes a byte stream in 32-byte blocks spread over four 64-bit lanes. add() keeps an incomplete
 * block in m_pending between calls, so the blocks depend only on positions in the stream, not on
 * how it was cut. value() folds the lanes, the leftover bytes and the total length together
 * without changing the state, so more may be added afterwards.
 */
#include "store/byte_hash.h"

#include <cstring>

namespace {

constexpr std::uint64_t Prime1 = 0x9e3779b185ebca87ull;
constexpr std::uint64_t Prime2 = 0xc2b2ae3d27d4eb4full;
constexpr std::uint64_t Prime3 = 0x165667b19e3779f9ull;

std::uint64_t rotated(std::uint64_t x, int r)
{
    // r must lie in 1..63: a shift by 64 is undefined.
    return (x << r) | (x >> (64 - r));
}

std::uint64_t mixed(std::uint64_t lane, std::uint64_t word)
{
    return rotated(lane + word * Prime2, 31) * Prime1;
}

std::uint64_t word(const char* at)
{
    std::uint64_t w = 0;
    std::memcpy(&w, at, sizeof w);
    return w;
}

} // namespace

void ByteHash::addBlock(const char* block)
{
    for (size_t lane = 0; lane < m_lanes.size(); ++lane)
        m_lanes[lane] = mixed(m_lanes[lane], word(block + lane * 8));
}

void ByteHash::add(const char* data, qint64 size)
{
    m_total += size;
    // With 20 bytes pending, an add of 50 takes 12 to fill and hash that block, hashes the next 32
    // straight from data and leaves 6 pending.
    if (m_pendingSize > 0) {
        const qint64 n = std::min(size, Block - m_pendingSize);
        std::memcpy(m_pending.data() + m_pendingSize, data, size_t(n));
        m_pendingSize += n;
        data += n;
        size -= n;
        if (m_pendingSize < Block)
            return;
        addBlock(m_pending.data());
        m_pendingSize = 0;
    }
    for (; size >= Block; data += Block, size -= Block)
        addBlock(data);
    std::memcpy(m_pending.data(), data, size_t(size));
    m_pendingSize = size;
}

std::uint64_t ByteHash::value() const
{
    std::uint64_t h =
        rotated(m_lanes[0], 1) + rotated(m_lanes[1], 7) + rotated(m_lanes[2], 12) + rotated(m_lanes[3], 18);
    for (const std::uint64_t lane : m_lanes)
        h = (h ^ mixed(0, lane)) * Prime1 + Prime3;
    for (qint64 i = 0; i < m_pendingSize; ++i)
        h = rotated(h ^ (std::uint64_t(std::uint8_t(m_pending[size_t(i)])) * Prime3), 11) * Prime1;
    h ^= std::uint64_t(m_total);
    h ^= h >> 33;
    h *= Prime2;
    h ^= h >> 29;
    h *= Prime3;
    return h ^ (h >> 32);
}
