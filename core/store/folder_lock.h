#pragma once

#include <QLockFile>
#include <QString>

// One program per data folder: two copies over the same files would each write from their own stale
// goods table. The lock is a file in the data folder naming the process and host that hold it; the system
// drops the holder's lock when the process ends in any way, and a lock file left by a process that is
// gone is taken over.
class FolderLock
{
public:
    static inline const QString FileName = QStringLiteral("Skladix.lock");

    enum class Taken {
        Yes,
        HeldByAnother, // another running copy holds the folder
        NotAFile,      // something else than a regular file stands at the lock's name
        Failed         // the lock file cannot be made (no right to write in the folder, a full disk)
    };

    explicit FolderLock(const QString& dataDir);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Reads nothing in the folder but the lock file itself.
    Taken take();
    QString path() const { return m_lock.fileName(); }
    // The name that stands in the way: the lock file, or the one through which a lock is taken over.
    QString blockingPath() const { return m_blocking; }

private:
    QLockFile m_lock;
    QString m_blocking;
};
