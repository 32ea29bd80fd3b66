#include "store/goods_file.h"

#include "store/app_state.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_preread.h"
#include "store/goods_reading.h"
#include "store/goods_record.h"
#include "store/text_field.h"
#include "store/work_progress.h"

#include <QFile>
#include <QtEndian>

namespace goodsfile {

namespace {

using goodsrecord::Field;
using goodsrecord::Fields;
using goodsrecord::StoredCountOffset;

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

SkladixError writeError(fileio::Written written = fileio::Written::Failed)
{
    QString text = QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1").arg(FileName);
    if (written == fileio::Written::FailedDamaged)
        text += QStringLiteral("; прежнюю запись в файле восстановить не удалось");
    return SkladixError(text);
}

} // namespace

QByteArray encodeRecord(const GoodsItem& item, qint32 storedCount)
{
    QByteArray record(RecordSize, '\0');
    for (const Field& f : Fields)
        textfield::write(record.data() + f.offset, f.width, item.*f.slot);
    qToLittleEndian<qint32>(storedCount, record.data() + StoredCountOffset);
    return record;
}

GoodsItem decodeRecord(const char* record)
{
    GoodsItem item;
    for (const Field& f : Fields)
        item.*f.slot = textfield::read(record + f.offset, f.width);
    return item;
}

qint32 storedCount(const char* record)
{
    return qFromLittleEndian<qint32>(record + StoredCountOffset);
}

bool Open(AppState& state)
{
    return Open(state.dataDir, state);
}

bool Open(const QString& dataDir, AppState& state)
{
    QFile file(path(dataDir));
    if (!file.exists()) {
        state.goodsFileUnloaded = false;
        return false;
    }
    state.goodsFileUnloaded = true;
    if (!filekind::isRegular(path(dataDir)) || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const size_t before = state.GoodsTable.size();
    const qsizetype records = qsizetype(file.size() / RecordSize);
    if (!readRecords(file, records, state.GoodsTable)) {
        state.GoodsTable.resize(before);
        return false;
    }
    file.close();

    // The goods count is the number of records read. A sound file's last record stores the same count,
    // but a damaged one must not send the walks over the table past its end.
    if (records > 0)
        state.GoodsCount = qint32(state.GoodsTable.size());
    state.goodsFileUnloaded = false;
    return true;
}

bool OpenRead(const QString& dataDir, AppState& state, GoodsPreread& preread)
{
    if (state.GoodsTable.size() != 1 || preread.count() < 1 || !filekind::isRegular(path(dataDir)))
        return false;
    QFile file(path(dataDir));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) ||
        file.size() / RecordSize != preread.count())
        return false;
    auto table = preread.take();
    if (!table)
        return false;
    file.close();
    table->front() = std::move(state.GoodsTable.front());
    state.GoodsTable.swap(*table);
    state.GoodsCount = qint32(state.GoodsTable.size());
    state.goodsFileUnloaded = false;
    // Counted for the work in hand as the read of the file would be.
    work::advance(qint64(preread.count()) * RecordSize);
    return true;
}

bool Save(AppState& state)
{
    return Save(state.dataDir, state);
}

bool Save(const QString& dataDir, AppState& state)
{
    const qint32 code = state.GoodsCount - 1;
    const auto takeBack = [&] {
        state.GoodsTable.resize(size_t(code));
        state.GoodsCount = code;
        return false;
    };
    if (state.goodsFileUnloaded || code < 1 || size_t(code) >= state.GoodsTable.size())
        return takeBack();

    QFile file(path(dataDir));
    // The first item makes the file anew. It is written over the start of what the file held and the
    // rest cut off after, rather than emptying it first, so that a failed write leaves the file as it was.
    const bool first = state.GoodsCount == 2;
    const bool created = !file.exists();
    if (!file.open(first ? QIODevice::ReadWrite : QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return takeBack();
    const qint64 position = qint64(code - 1) * RecordSize;
    // A file that lacks records before this one would get a hole: refuse rather than misplace it.
    if (file.size() < position)
        return takeBack();
    const QByteArray record = encodeRecord(state.GoodsTable[size_t(code)], state.GoodsCount);
    const bool written = fileio::append(file, position, record) == fileio::Written::Done &&
                         (!first || file.size() <= RecordSize || fileio::truncate(path(dataDir), RecordSize));
    if (written && (!created || fileio::syncFolder(dataDir)))
        return true;
    // On failure, a file that this call created is removed again.
    file.close();
    if (created)
        fileio::remove(path(dataDir));
    return takeBack();
}

void Reg(AppState& state)
{
    Reg(state.dataDir, state);
}

void Reg(const QString& dataDir, AppState& state)
{
    const GoodsItem& item = state.item(state.EditCode);
    if (state.goodsFileUnloaded)
        throw writeError();
    QFile file(path(dataDir));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw writeError();
    const qint64 position = qint64(state.EditCode - 1) * RecordSize;
    if (file.size() < position + RecordSize)
        throw writeError();
    const auto written = fileio::rewrite(file, position, encodeRecord(item, state.GoodsCount));
    if (written != fileio::Written::Done)
        throw writeError(written);
}

} // namespace goodsfile

namespace goodsfile {

RecordWriter::RecordWriter(AppState& state) : RecordWriter(state.dataDir, state) {}

RecordWriter::RecordWriter(const QString& dataDir, AppState& state) : m_state(state), m_file(path(dataDir)) {}

void RecordWriter::write(qint32 code)
{
    const GoodsItem& item = m_state.item(code);
    if (m_state.goodsFileUnloaded)
        throw writeError();
    // The file is opened by the first write, as Reg would open it. Rewrites never change the file's
    // length, so its size is read only once.
    if (!m_file.isOpen()) {
        if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            throw writeError();
        m_size = m_file.size();
    }
    const qint64 position = qint64(code - 1) * RecordSize;
    if (m_size < position + RecordSize)
        throw writeError();
    // Synced once when the command ends; a record whose write fails is put back as it was.
    const auto written =
        fileio::rewrite(m_file, position, encodeRecord(item, m_state.GoodsCount), fileio::Sync::Later);
    if (written != fileio::Written::Done) {
        if (m_dirty)
            fileio::sync(m_file);
        throw writeError(written);
    }
    m_dirty = true;
}

void RecordWriter::finish()
{
    if (m_dirty && !fileio::sync(m_file))
        throw writeError();
    m_dirty = false;
}

} // namespace goodsfile
