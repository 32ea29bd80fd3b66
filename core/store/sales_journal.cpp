/*
 * Reads and writes the sales journal as an array of fixed-size records, a record's byte offset
 * being its position times RecordSize. Encoding and decoding walk the same Fields table, so the
 * two stay in step. The writers check the file's kind, hand the bytes to fileio and turn a failure
 * into a SkladixError, while the reader gives nothing instead of throwing. Bytes after the last
 * whole record never count as a record.
 */
#include "store/sales_journal.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/text_field.h"

#include <QFile>

namespace salesjournal {

namespace {

using journalrecord::Field;
using journalrecord::Fields;

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

// Only builds the error, for the caller to throw; `damage` joins the text for FailedDamaged alone.
SkladixError writeError(fileio::Written written = fileio::Written::Failed, const QString& damage = {})
{
    QString text = QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1").arg(FileName);
    if (written == fileio::Written::FailedDamaged)
        text += damage;
    return SkladixError(text);
}

} // namespace

QByteArray encodeRecord(const SaleRecord& record)
{
    QByteArray bytes(RecordSize, '\0');
    for (const Field& f : Fields)
        textfield::write(bytes.data() + f.offset, f.width, record.*f.text);
    return bytes;
}

SaleRecord decodeRecord(const char* bytes)
{
    SaleRecord record;
    for (const Field& f : Fields)
        record.*f.text = textfield::read(bytes + f.offset, f.width);
    return record;
}

QString strikeOutMark(const QString& saleDate)
{
    return u'_' + saleDate;
}

bool isStruckOut(const QString& saleDate)
{
    return saleDate.startsWith(u'_');
}

void AppendSale(const QString& dataDir, const SaleRecord& record)
{
    if (!filekind::isRegularOrMissing(path(dataDir)))
        throw writeError();
    QFile file(path(dataDir));
    // Asked before the open, since opening for ReadWrite creates a missing file.
    const bool created = !file.exists();
    if (!file.open(QIODevice::ReadWrite))
        throw writeError();
    // Rounds down to whole records: a file of 200 bytes gives 2 * 97 = 194, so the new record goes
    // where the 6 leftover bytes begin.
    const qint64 position = file.size() / RecordSize * RecordSize;
    const auto written = fileio::append(file, position, encodeRecord(record));
    // A new file's folder is synced too, or a crash could lose its name though its bytes were
    // written; a failure of that fails the append.
    if (written == fileio::Written::Done && (!created || fileio::syncFolder(dataDir)))
        return;
    // On failure, a journal that this call created is removed; an older one was already cut back by
    // fileio::append, unless that failed too.
    file.close();
    const bool putBack = created ? fileio::remove(path(dataDir)) : written != fileio::Written::FailedDamaged;
    throw writeError(putBack ? fileio::Written::Failed : fileio::Written::FailedDamaged,
                     QStringLiteral("; запись могла остаться в файле: его не удалось вернуть к "
                                    "прежней длине"));
}

std::optional<QByteArray> readRecords(const QString& dataDir)
{
    if (!filekind::isRegular(path(dataDir)))
        return std::nullopt;
    QFile file(path(dataDir));
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    auto read = fileio::read(file, file.size());
    if (!read)
        return std::nullopt;
    QByteArray bytes = std::move(*read);
    // Drops a partial last record, so that the size is a multiple of RecordSize.
    bytes.truncate(bytes.size() / RecordSize * RecordSize);
    return bytes;
}

void regsale(const QString& dataDir, qint32 position, const SaleRecord& record)
{
    if (!filekind::isRegular(path(dataDir)))
        throw writeError();
    QFile file(path(dataDir));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw writeError();
    if (position < 0 || qint64(position + 1) * RecordSize > file.size())
        throw writeError();
    const auto written = fileio::rewrite(file, qint64(position) * RecordSize, encodeRecord(record));
    if (written != fileio::Written::Done)
        throw writeError(written, QStringLiteral("; прежнюю запись в файле восстановить не удалось"));
}

} // namespace salesjournal
