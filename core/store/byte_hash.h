#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>

// A 64-bit hash of a stream of bytes, the same however the stream is cut into parts: it tells two
// reads of the same file apart when anything changed the file in between. Quick enough to run
// beside a copy; no defence against bytes chosen to collide.
class ByteHash
{
public:
    void add(const char* data, qint64 size);
    // The hash of every byte added so far.
    std::uint64_t value() const;

private:
    static constexpr qint64 Block = 32;
    void addBlock(const char* block);

    std::array<std::uint64_t, 4> m_lanes{0x60ea27eeadc0b5d6ull, 0xc2b2ae3d27d4eb4full, 0x1ull,
                                         0x61c8864e7a143579ull};
    std::array<char, Block> m_pending{};
    qint64 m_pendingSize = 0;
    qint64 m_total = 0;
};
