#pragma once

#include "store/goods_item.h"
#include "store/goods_record.h"

#include <QByteArray>
#include <QFile>

#include <functional>

struct AppState;
class GoodsPreread;

// Base.db: one 152-byte record per goods item in code order, the record of code c at position c - 1.
namespace goodsfile {

constexpr int RecordSize = goodsrecord::Size;
inline const QString FileName = QStringLiteral("Base.db");
// The Code field holds six digits: no new item once the next code would have seven.
constexpr qint32 GoodsCountLimit = [] {
    qint32 limit = 1;
    for (int digit = 0; digit < goodsrecord::Code.chars(); ++digit)
        limit *= 10;
    return limit;
}();
static_assert(GoodsCountLimit == 1000000);

QByteArray encodeRecord(const GoodsItem& item, qint32 storedCount);
GoodsItem decodeRecord(const char* record);
qint32 storedCount(const char* record);

// Each operation works on the Base.db of a data folder; without one, of the state's own.

// Reads every whole record into the table from entry 1 up and sets GoodsCount. False when the file
// is missing or cannot be opened for reading and writing, or read, or is cut while it is read; the
// table is then as it was.
bool Open(const QString& dataDir, AppState& state);
bool Open(AppState& state);

// Open at start-up, where the main window may be shown before every record is decoded: a large file
// none of whose goods lacks a category is checked and opened here, and read on worker threads until
// the state's table is first used (AppState::goodsRead). `read` is called with what Open would return:
// at once, or when the table is first used; the state is then as Open leaves it.
void beginOpen(const QString& dataDir, AppState& state, const std::function<void(bool read)>& read);

// Open with the items of a read made already of the bytes that are now the file (a restore's staged
// copy, see store/goods_preread.h), when it stands for them: the file opens as for Open and holds as
// many whole records as were read, and the table holds its empty entry alone. False otherwise, with
// nothing changed: Open reads the file then.
bool OpenRead(const QString& dataDir, AppState& state, GoodsPreread& preread);

// Appends the newest item (code GoodsCount - 1). On failure the item is taken back out of the table,
// so that every stored record stays at position code - 1.
bool Save(const QString& dataDir, AppState& state);
bool Save(AppState& state);

// Rewrites the record of the item EditCode in place; a failure ends the command with the error box.
void Reg(const QString& dataDir, AppState& state);
void Reg(AppState& state);

// Rewrites the records of many items in place, with one sync for them all: a command that changes
// thousands of goods. Each write fails as Reg does; the records written before a failure, and all of
// them at finish, are on disk when the call returns.
class RecordWriter
{
public:
    RecordWriter(const QString& dataDir, AppState& state);
    explicit RecordWriter(AppState& state);

    // Rewrites the record of this code.
    void write(qint32 code);
    // Puts the written records on disk; a failure ends the command with the error box.
    void finish();

private:
    AppState& m_state;
    QFile m_file;
    qint64 m_size = 0;
    bool m_dirty = false;
};

} // namespace goodsfile
