#pragma once

#include "store/background.h"
#include "store/byte_hash.h"
#include "store/goods_item.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The goods of a goods file read on threads of their own while a copy of the file is made, so that
// a restore has the goods it puts in place without reading them again after the copy. The read does
// not wait for the copy: either of them brings the file into the system's cache for the other. It
// stands for the copy only when both saw the same bytes.
class GoodsPreread
{
public:
    // The read of the first `count` records of the regular file at `path` starts at once; it stops
    // once the copy has failed.
    GoodsPreread(const QString& path, qsizetype count);
    // An unfinished read is broken off.
    ~GoodsPreread();
    GoodsPreread(const GoodsPreread&) = delete;
    GoodsPreread& operator=(const GoodsPreread&) = delete;

    // The copy's next bytes from the start of the file, as it wrote them.
    void copied(const char* data, qint64 size);
    // The copy has ended: whole, or not.
    void copyEnded(bool whole);
    qsizetype count() const { return m_count; }

    // Once the read has ended: the table as a read of the copy into an empty one makes it (entry 0
    // empty, the items from 1), or nothing when the copy failed or held other bytes than those read,
    // or the read failed or threw. Only once.
    std::optional<std::vector<GoodsItem>> take();

private:
    bool copyFailed();

    const qsizetype m_count;
    QFile m_file;
    ByteHash m_copiedHash; // the copy's thread alone
    ByteHash m_readHash;   // the read's thread alone
    std::mutex m_mutex;
    qint64 m_copied = 0;
    bool m_ended = false;
    bool m_whole = false;
    std::vector<GoodsItem> m_table{1};
    bool m_read = false;
    std::unique_ptr<Background> m_reading;
};
