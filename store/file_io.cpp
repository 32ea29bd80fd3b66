/*
 * Puts file changes on disk with fsync, either in place or by replacing the whole file through a
 * temporary one.
 */
#include "store/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace fileio {

bool sync(QFile& file)
{
    // Qt's buffer goes first, as fsync covers only what the system has already received.
    return file.flush() && ::fsync(file.handle()) == 0;
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAt(QFile& file, qint64 position, const QByteArray& bytes)
{
    return file.seek(position) && file.write(bytes) == bytes.size() && sync(file);
}

bool replace(const QString& path, const ContentWriter& writeContent)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The content must be on disk before commit renames it, or a crash could leave the new name on
    // incomplete data.
    if (!writeContent(out) || !out.flush() || ::fsync(out.handle()) != 0) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    // The new file is already in place, so the outcome of this call does not change the result.
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool replace(const QString& path, const QByteArray& content)
{
    return replace(path, [&](QIODevice& out) { return out.write(content) == content.size(); });
}

} // namespace fileio
