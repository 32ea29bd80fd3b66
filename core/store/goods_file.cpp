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

#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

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

namespace {

// Base.db opened for Open; nothing when it is missing or cannot be opened. Until it is read, an
// existing file counts as not loaded.
std::unique_ptr<QFile> openToRead(const QString& dataDir, AppState& state)
{
    auto file = std::make_unique<QFile>(path(dataDir));
    if (!file->exists()) {
        state.goodsFileUnloaded = false;
        return nullptr;
    }
    state.goodsFileUnloaded = true;
    if (!filekind::isRegular(path(dataDir)) || !file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return nullptr;
    return file;
}

qsizetype recordsOf(const QFile& file)
{
    return qsizetype(file.size() / RecordSize);
}

// The goods count is the number of records read. A sound file's last record stores the same count,
// but a damaged one must not send the walks over the table past its end.
void readDone(AppState& state, qsizetype records)
{
    if (records > 0)
        state.GoodsCount = qint32(state.GoodsTable.size());
    state.goodsFileUnloaded = false;
}

bool readNow(QFile& file, AppState& state)
{
    const size_t before = state.GoodsTable.size();
    const qsizetype records = recordsOf(file);
    if (!readRecords(file, records, state.GoodsTable)) {
        state.GoodsTable.resize(before);
        return false;
    }
    file.close();
    readDone(state, records);
    return true;
}

// A smaller file is read before the window shows: it takes no longer than starting the threads.
constexpr qsizetype MinBackgroundRecords = 8192;

// The records read into a table of their own on a thread of its own.
class BackgroundRead
{
public:
    BackgroundRead(std::unique_ptr<QFile> file, std::vector<GoodsItem> table)
        : m_file(std::move(file)), m_records(recordsOf(*m_file)), m_items(std::move(table))
    {
    }
    ~BackgroundRead()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    bool start()
    {
        try {
            m_thread = std::thread([this] {
                try {
                    m_read = readRecords(*m_file, m_records, m_items, 0, Faults::AsMade);
                } catch (...) {
                    m_thrown = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    // The items read, or nothing when the read failed; what the thread threw is thrown here.
    std::optional<std::vector<GoodsItem>> finish()
    {
        m_thread.join();
        m_file->close();
        if (m_thrown)
            std::rethrow_exception(m_thrown);
        if (!m_read)
            return std::nullopt;
        return std::move(m_items);
    }

    qsizetype records() const { return m_records; }
    QFile& file() { return *m_file; }

private:
    std::unique_ptr<QFile> m_file;
    const qsizetype m_records;
    std::vector<GoodsItem> m_items;
    std::thread m_thread;
    bool m_read = false;
    std::exception_ptr m_thrown;
};

} // namespace

bool Open(const QString& dataDir, AppState& state)
{
    const std::unique_ptr<QFile> file = openToRead(dataDir, state);
    return file && readNow(*file, state);
}

void beginOpen(const QString& dataDir, AppState& state, const std::function<void(bool read)>& read)
{
    std::unique_ptr<QFile> file = openToRead(dataDir, state);
    if (!file)
        return read(false);
    // The main window lists the goods of no category at start: with none such, the list shown is known.
    const qsizetype records = recordsOf(*file);
    if (records < MinBackgroundRecords || !everyItemCategorised(*file, records))
        return read(readNow(*file, state));
    const std::vector<GoodsItem>& table = state.GoodsTable;
    auto reading = std::make_shared<BackgroundRead>(std::move(file), table);
    if (!reading->start())
        return read(readNow(reading->file(), state));
    state.goodsRead.begin([&state, reading, read] {
        std::optional<std::vector<GoodsItem>> items;
        try {
            items = reading->finish();
        } catch (...) {
            read(false);
            throw;
        }
        if (!items)
            return read(false);
        state.GoodsTable = std::move(*items);
        readDone(state, reading->records());
        read(true);
    });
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
