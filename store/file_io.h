#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

class QFile;

// The one way the program writes files: every write is on disk before the call returns.
namespace fileio {

// Flush Qt's buffer and the system's cache of an open file.
bool sync(QFile& file);

// fsync of a folder, so that a rename or a new file in it survives a crash.
bool syncFolder(const QString& folder);

// Writes bytes at a byte position of an open file and puts them on disk.
bool writeAt(QFile& file, qint64 position, const QByteArray& bytes);

// Replaces a whole file: the content goes to a temporary file beside the target, which is renamed
// over the target only once it is complete and on disk. On failure the target is untouched.
using ContentWriter = std::function<bool(QIODevice& out)>;
bool replace(const QString& path, const ContentWriter& writeContent);
bool replace(const QString& path, const QByteArray& content);

} // namespace fileio
