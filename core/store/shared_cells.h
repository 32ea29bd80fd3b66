#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

// The texts a goods list or report row is made of, of one goods item: code, name, quantity, showcase,
// supplier and purchase price.
using GoodsCells = std::array<QString, 6>;

// A copy of many items' cells held in chunks that copies share: copying the whole is copying a pointer
// per chunk, and changing one entry copies only its chunk when another copy still holds it. A model
// keeps such a copy as the texts it shows while the original goes on changing.
class SharedCells
{
public:
    static constexpr size_t ChunkSize = 1024;

    // Of `size` entries, entry i being of(i, part); the chunks are filled on `parts` threads, part p
    // taking the p-th of as many runs of whole chunks, in order. They may read what the caller's thread
    // reads, for it waits for them.
    static SharedCells made(size_t size, size_t parts, const std::function<GoodsCells(size_t, size_t)>& of);

    size_t size() const { return m_size; }
    const GoodsCells& operator[](size_t i) const { return (*m_chunks[i / ChunkSize])[i % ChunkSize]; }
    // The entry to change; its chunk becomes this copy's own first.
    GoodsCells& edit(size_t i);
    void push_back(GoodsCells cells);
    // Shortens the copy; never lengthens it.
    void truncate(size_t size);
    void reserve(size_t size) { m_chunks.reserve((size + ChunkSize - 1) / ChunkSize); }

private:
    using Chunk = std::vector<GoodsCells>;
    std::vector<std::shared_ptr<Chunk>> m_chunks;
    size_t m_size = 0;
};
