/*
 * Builds and changes a list of cells held in chunks that copies share. Every chunk but the last
 * holds exactly ChunkSize entries, which lets an index be split by division and remainder.
 * Whatever writes to an existing chunk first clones it if its use count shows another holder, so
 * the other copy's texts stay as they were.
 */
#include "store/shared_cells.h"

#include "store/processors.h"

#include <algorithm>

SharedCells SharedCells::made(size_t size, size_t parts, const std::function<GoodsCells(size_t, size_t)>& of)
{
    SharedCells cells;
    const size_t chunks = (size + ChunkSize - 1) / ChunkSize;
    cells.m_chunks.resize(chunks);
    parts = std::max<size_t>(1, std::min(parts, chunks));
    onThreads(parts, [&](size_t p) {
        // Each chunk falls to one part: 5000 entries make 5 chunks, and of 2 parts part 0 fills
        // chunks 0 and 1, part 1 the rest. No slot has two writers, so no lock is needed.
        for (size_t c = chunks * p / parts; c < chunks * (p + 1) / parts; ++c) {
            auto chunk = std::make_shared<Chunk>();
            const size_t first = c * ChunkSize;
            const size_t last = std::min(size, first + ChunkSize);
            chunk->reserve(last - first);
            for (size_t i = first; i < last; ++i)
                chunk->push_back(of(i, p));
            cells.m_chunks[c] = std::move(chunk);
        }
    });
    cells.m_size = size;
    return cells;
}

// The reference serves only until the whole is copied again: a later write through it would reach
// that copy too.
GoodsCells& SharedCells::edit(size_t i)
{
    std::shared_ptr<Chunk>& chunk = m_chunks[i / ChunkSize];
    if (chunk.use_count() > 1)
        chunk = std::make_shared<Chunk>(*chunk);
    return (*chunk)[i % ChunkSize];
}

void SharedCells::push_back(GoodsCells cells)
{
    if (m_size % ChunkSize == 0) {
        m_chunks.push_back(std::make_shared<Chunk>());
        m_chunks.back()->reserve(ChunkSize);
    } else if (m_chunks.back().use_count() > 1) {
        m_chunks.back() = std::make_shared<Chunk>(*m_chunks.back());
    }
    m_chunks.back()->push_back(std::move(cells));
    ++m_size;
}

void SharedCells::truncate(size_t size)
{
    if (size >= m_size)
        return;
    m_chunks.resize((size + ChunkSize - 1) / ChunkSize);
    if (size % ChunkSize != 0) {
        std::shared_ptr<Chunk>& last = m_chunks.back();
        if (last.use_count() > 1)
            last = std::make_shared<Chunk>(*last);
        last->resize(size % ChunkSize);
    }
    m_size = size;
}
