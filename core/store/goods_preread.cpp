/*
 * Reads goods records on a background thread while another thread reports the bytes of a copy,
 * each side feeding its own hash. The mutex guards the copied size and the end flags, which the
 * read checks before each piece. At the end, take() waits for the read and hands over the table
 * only if sizes and hashes agree.
 */
#include "store/goods_preread.h"

#include "store/file_io.h"
#include "store/goods_reading.h"
#include "store/goods_record.h"

GoodsPreread::GoodsPreread(const QString& path, qsizetype count) : m_count(count), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return;
    m_reading = std::make_unique<Background>([this] {
        const goodsfile::RecordSource source = [this](qint64 position, char* data, qint64 size) {
            std::optional<qint64> read;
            if (!copyFailed())
                read = fileio::readAt(m_file, position, data, size);
            if (read)
                m_readHash.add(data, *read);
            return read;
        };
        m_read = goodsfile::readRecords(source, m_count, m_table);
    });
}

GoodsPreread::~GoodsPreread()
{
    // Without an earlier end this counts as a failed copy, so the read's next piece gets nothing
    // and readRecords gives up.
    copyEnded(false);
    m_reading.reset();
}

void GoodsPreread::copied(const char* data, qint64 size)
{
    m_copiedHash.add(data, size);
    const std::lock_guard lock(m_mutex);
    m_copied += size;
}

void GoodsPreread::copyEnded(bool whole)
{
    const std::lock_guard lock(m_mutex);
    // The first end reported stands.
    if (m_ended)
        return;
    m_ended = true;
    m_whole = whole;
}

bool GoodsPreread::copyFailed()
{
    const std::lock_guard lock(m_mutex);
    return m_ended && !m_whole;
}

std::optional<std::vector<GoodsItem>> GoodsPreread::take()
{
    if (!m_reading)
        return std::nullopt;
    bool read = false;
    try {
        m_reading->wait();
        read = m_read;
    } catch (...) {
        // Out of memory on the way: the caller reads the file itself, and fares as it will.
    }
    // With this gone, a second take() returns nothing.
    m_reading.reset();
    const std::lock_guard lock(m_mutex);
    // For 1000 records the copy must hold 152000 bytes and the table 1001 entries, entry 0
    // included.
    if (!read || !m_ended || !m_whole || m_copied != qint64(m_count) * goodsrecord::Size ||
        m_copiedHash.value() != m_readHash.value() || m_table.size() != size_t(m_count) + 1)
        return std::nullopt;
    return std::move(m_table);
}
