#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

class QFile;

// The one way the program writes files: every write is on disk before the call returns, and a write
// that fails leaves nothing of itself in the file. Writes go straight to the file descriptor, never
// through Qt's buffer, so that a failed write cannot reach the file later when the file is closed.
namespace fileio {

// Flush Qt's buffer and the system's cache of an open file.
bool sync(QFile& file);

// fsync of a folder, so that a rename or a new file in it survives a crash.
bool syncFolder(const QString& folder);

enum class Written {
    Done,
    Failed,       // the file holds what it held before
    FailedDamaged // the file could not be put back as it was
};

// Writes bytes at a position at or past the end of the file's last whole record and puts them on
// disk. On failure the file is cut back to its former length, and that is put on disk.
Written append(QFile& file, qint64 position, const QByteArray& bytes);

// Writes bytes over a part of the file and puts them on disk, or with Sync::Later leaves that to a
// sync(file) of the caller's once a run of rewrites is done. On failure the former bytes are written
// back, and that is put on disk at once.
enum class Sync { Now, Later };
Written rewrite(QFile& file, qint64 position, const QByteArray& bytes, Sync when = Sync::Now);

// Cuts a file to a length and puts that on disk.
bool truncate(const QString& path, qint64 length);

// The whole content of an existing regular file; nothing when it is missing, is not a regular file (a
// FIFO would keep the read waiting) or cannot be read.
std::optional<QByteArray> readAll(const QString& path);
// The same, but no more than its first maxBytes bytes: a small file of the program's own that
// something made huge costs no more memory than a sound one.
std::optional<QByteArray> readStart(const QString& path, qint64 maxBytes);
// Reads up to a number of bytes from the file's position; nothing on a read error.
std::optional<QByteArray> read(QFile& file, qint64 maxBytes);
// Reads up to size bytes at a position into data, leaving the file's position alone, so that several
// threads may read one open file at once: the count read, fewer only at the end of the file, or
// nothing on a read error.
std::optional<qint64> readAt(const QFile& file, qint64 position, char* data, qint64 size);

// Replaces a whole file: the content goes to a temporary file beside the target, which is renamed
// over the target only once it is complete and on disk. On failure the target is as it was.
using ContentWriter = std::function<bool(QIODevice& out)>;
bool replace(const QString& path, const ContentWriter& writeContent);
bool replace(const QString& path, const QByteArray& content);

// Removes a file and puts the removal on disk. True also when there was no such file.
bool remove(const QString& path);

// Renames a file over another in the same folder and puts the rename on disk.
bool rename(const QString& from, const QString& to);

// Temporary files of replacements a killed program left behind in a folder: removed, or the kept
// former file put back where its replacement never arrived.
void cleanStale(const QString& folder);

// Test seam: every system call of the module that can fail asks the hook first. A fault it returns
// makes the call fail with that error; a write may first write half of its bytes. The hook is asked
// by one thread at a time.
enum class Call { Write, Sync, Rename, Truncate, Read, Remove };
struct Fault
{
    int error;
    bool halfWritten = false;
};
using FaultHook = std::function<std::optional<Fault>(Call)>;
void setFaultHook(FaultHook hook);

} // namespace fileio
