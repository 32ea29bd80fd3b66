#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The append-only files of fixed-size records beside Sale.db: the movement log and the receiving
// documents. A record is whole or absent: bytes after the last whole record belong to none and the
// next append writes over them.
namespace recordfile {

// Appends records (a whole number of them) after the last whole record, creating the file when
// missing, and puts them on disk. Throws SkladixError naming the file; the file is then as before.
void append(const QString& path, int recordSize, const QByteArray& records);

// Every whole record; nothing when the file is missing, is not a regular file or cannot be read.
std::optional<QByteArray> read(const QString& path, int recordSize);

// The file's length in bytes, -1 when there is none.
qint64 length(const QString& path);

// Cuts the file back to a length it had before (removing it for -1). True when it holds no more.
bool cutBack(const QString& path, qint64 length);

} // namespace recordfile
