#include "store/folder_lock.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// A lock file as QLockFile writes it is a few short lines.
constexpr qint64 MaxLockFileBytes = 4096;

// What stands at a name, not following a link: QLockFile would open a FIFO and wait for a writer for ever.
enum class Entry { Missing, Regular, Other };

Entry entryAt(const QString& path, qint64* size = nullptr)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Entry::Missing : Entry::Other;
    if (size)
        *size = qint64(st.st_size);
    return S_ISREG(st.st_mode) ? Entry::Regular : Entry::Other;
}

} // namespace

FolderLock::FolderLock(const QString& dataDir) : m_lock(dataDir + u'/' + FileName)
{
    // Only an owner that is gone makes a lock stale, never its age: the program runs for days.
    m_lock.setStaleLockTime(0);
}

FolderLock::Taken FolderLock::take()
{
    // QLockFile takes a lock over through a second lock file of this name.
    const QString takeOver = path() + QStringLiteral(".rmlock");
    qint64 size = 0;
    const Entry entry = entryAt(path(), &size);
    m_blocking = path();
    if (entry == Entry::Other)
        return Taken::NotAFile;
    if (entryAt(takeOver) == Entry::Other) {
        m_blocking = takeOver;
        return Taken::NotAFile;
    }
    // A lock file that names no owner (cut short by a power failure, or overwritten) would never count as
    // stale. It is removed only while no process holds the system's lock on it, which a live owner does.
    qint64 pid = 0;
    QString host;
    QString application;
    if (entry == Entry::Regular &&
        (size > MaxLockFileBytes || !m_lock.getLockInfo(&pid, &host, &application)))
        m_lock.removeStaleLockFile();
    if (m_lock.tryLock(100))
        return Taken::Yes;
    return m_lock.error() == QLockFile::LockFailedError ? Taken::HeldByAnother : Taken::Failed;
}
