/*
 * Keeps files of fixed-size records whole when a write fails. An append starts at the last record
 * boundary and tries to undo itself on failure, and a read drops a torn tail. A caller can note a
 * file's length before a change and cut the file back to it afterwards.
 */
#include "stock/record_file.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/file_kind.h"

#include <QFile>
#include <QFileInfo>

namespace recordfile {

namespace {

SkladixError writeError(const QString& path, bool damaged)
{
    QString text =
        QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1").arg(QFileInfo(path).fileName());
    if (damaged)
        text += QStringLiteral("; запись могла остаться в файле: его не удалось вернуть к прежней длине");
    return SkladixError(text);
}

} // namespace

void append(const QString& path, int recordSize, const QByteArray& records)
{
    if (!filekind::isRegularOrMissing(path))
        throw writeError(path, false);
    QFile file(path);
    // Asked before the open, because opening for reading and writing creates the file.
    const bool created = !file.exists();
    if (!file.open(QIODevice::ReadWrite))
        throw writeError(path, false);
    // Rounds down to a record boundary: with 131-byte records a 300-byte file gives 262, and the
    // 38 bytes after that are written over.
    const qint64 position = file.size() / recordSize * recordSize;
    const auto written = fileio::append(file, position, records);
    // A new file also needs its folder entry on disk, or the file itself could vanish after a
    // crash.
    if (written == fileio::Written::Done && (!created || fileio::syncFolder(QFileInfo(path).absolutePath())))
        return;
    file.close();
    const bool putBack = created ? fileio::remove(path) : written != fileio::Written::FailedDamaged;
    throw writeError(path, !putBack);
}

std::optional<QByteArray> read(const QString& path, int recordSize)
{
    if (!filekind::isRegular(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    auto bytes = fileio::read(file, file.size());
    if (!bytes)
        return std::nullopt;
    bytes->truncate(bytes->size() / recordSize * recordSize);
    return bytes;
}

qint64 length(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

bool cutBack(const QString& path, qint64 length)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (length < 0)
        return fileio::remove(path);
    // A file that is already shorter is left alone, not lengthened.
    return info.size() <= length || fileio::truncate(path, length);
}

} // namespace recordfile
