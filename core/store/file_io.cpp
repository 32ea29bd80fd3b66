#include "store/file_io.h"

#include "store/work_progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

// Names of a replacement's temporary file and of the former file kept until the rename is on disk.
const QString NewSuffix = QStringLiteral(".skladix-new");
const QString OldSuffix = QStringLiteral(".skladix-old");

FaultHook& hook()
{
    static FaultHook h;
    return h;
}

// Guards the hook: files may be read on several threads at once.
std::mutex& hookMutex()
{
    static std::mutex m;
    return m;
}

std::optional<Fault> injected(Call call)
{
    const std::lock_guard lock(hookMutex());
    if (!hook())
        return std::nullopt;
    return hook()(call);
}

bool failWith(int error)
{
    errno = error;
    return false;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Writes every byte or fails; reached tells how many bytes reached the file.
bool pwriteAll(int fd, qint64 position, const char* data, qint64 size, qint64& reached)
{
    reached = 0;
    while (reached < size) {
        const ssize_t n = ::pwrite(fd, data + reached, size_t(size - reached), off_t(position + reached));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        reached += n;
    }
    return true;
}

bool writeFd(int fd, qint64 position, const char* data, qint64 size, qint64& reached)
{
    if (const auto fault = injected(Call::Write)) {
        reached = 0;
        if (fault->halfWritten)
            pwriteAll(fd, position, data, size / 2, reached);
        return failWith(fault->error);
    }
    return pwriteAll(fd, position, data, size, reached);
}

bool writeFd(int fd, qint64 position, const char* data, qint64 size)
{
    qint64 reached = 0;
    return writeFd(fd, position, data, size, reached);
}

// A system call that may wait long for the disk: the work in hand may let the event loop turn
// meanwhile, the call then running on another thread, whose errno is brought back.
template <typename Call> bool awaitCall(const Call& call)
{
    int error = 0;
    const bool ok = work::await([&] {
        const bool done = call();
        error = errno;
        return done;
    });
    if (!ok)
        errno = error;
    return ok;
}

bool fsyncFd(int fd)
{
    if (const auto fault = injected(Call::Sync))
        return failWith(fault->error);
    return awaitCall([fd] { return ::fsync(fd) == 0; });
}

bool truncateFd(int fd, qint64 length)
{
    if (const auto fault = injected(Call::Truncate))
        return failWith(fault->error);
    return ::ftruncate(fd, off_t(length)) == 0;
}

bool renameFile(const QString& from, const QString& to)
{
    if (const auto fault = injected(Call::Rename))
        return failWith(fault->error);
    // Renaming over a large file frees its blocks, which may take a while: as for a sync.
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    return awaitCall([&] { return ::rename(source.constData(), target.constData()) == 0; });
}

bool linkFile(const QString& from, const QString& to)
{
    if (const auto fault = injected(Call::Rename))
        return failWith(fault->error);
    return ::link(native(from).constData(), native(to).constData()) == 0;
}

// Reads until size bytes or the end of the file: the count read, or -1 on an error.
qint64 preadInto(int fd, qint64 position, char* data, qint64 size)
{
    if (const auto fault = injected(Call::Read)) {
        errno = fault->error;
        return -1;
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::optional<QByteArray> preadAll(int fd, qint64 position, qint64 size)
{
    QByteArray bytes(size, '\0');
    const qint64 done = preadInto(fd, position, bytes.data(), size);
    if (done < 0)
        return std::nullopt;
    bytes.truncate(done);
    return bytes;
}

qint64 fileSize(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

// The temporary file of a replacement, written straight to its descriptor.
class DirectFile : public QIODevice
{
public:
    explicit DirectFile(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!writeFd(m_fd, m_position, data, size))
            return -1;
        m_position += size;
        return size;
    }

private:
    int m_fd;
    qint64 m_position = 0;
};

} // namespace

bool sync(QFile& file)
{
    return file.flush() && fsyncFd(file.handle());
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsyncFd(fd);
    ::close(fd);
    return ok;
}

Written append(QFile& file, qint64 position, const QByteArray& bytes)
{
    const int fd = file.handle();
    const qint64 former = fileSize(fd);
    if (former < 0)
        return Written::Failed;
    qint64 reached = 0;
    const bool written = writeFd(fd, position, bytes.constData(), bytes.size(), reached);
    if (written && fsyncFd(fd))
        return Written::Done;
    if (!written && reached == 0)
        return Written::Failed;
    return truncateFd(fd, former) && fsyncFd(fd) ? Written::Failed : Written::FailedDamaged;
}

Written rewrite(QFile& file, qint64 position, const QByteArray& bytes, Sync when)
{
    const int fd = file.handle();
    const qint64 former = fileSize(fd);
    if (former < 0)
        return Written::Failed;
    const auto before = preadAll(fd, position, bytes.size());
    if (!before)
        return Written::Failed;
    qint64 reached = 0;
    const bool written = writeFd(fd, position, bytes.constData(), bytes.size(), reached);
    if (written && (when == Sync::Later || fsyncFd(fd)))
        return Written::Done;
    if (!written && reached == 0)
        return Written::Failed;
    // Only the bytes that reached the file need to go back.
    const bool back = writeFd(fd, position, before->constData(), qMin(reached, qint64(before->size()))) &&
                      (fileSize(fd) == former || truncateFd(fd, former)) && fsyncFd(fd);
    return back ? Written::Failed : Written::FailedDamaged;
}

bool truncate(const QString& path, qint64 length)
{
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = truncateFd(fd, length) && fsyncFd(fd);
    ::close(fd);
    return ok;
}

std::optional<QByteArray> readStart(const QString& path, qint64 maxBytes)
{
    // Not blocking: opening a FIFO would wait for a writer. It is refused once open.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {
    };
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        bytes = preadAll(fd, 0, std::min(qint64(st.st_size), maxBytes));
    ::close(fd);
    return bytes;
}

std::optional<QByteArray> readAll(const QString& path)
{
    return readStart(path, std::numeric_limits<qint64>::max());
}

std::optional<QByteArray> read(QFile& file, qint64 maxBytes)
{
    if (const auto fault = injected(Call::Read)) {
        errno = fault->error;
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<qint64> readAt(const QFile& file, qint64 position, char* data, qint64 size)
{
    const qint64 done = preadInto(file.handle(), position, data, size);
    if (done < 0)
        return std::nullopt;
    return done;
}

bool replace(const QString& path, const ContentWriter& writeContent)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString temporary = path + NewSuffix;
    const QString kept = path + OldSuffix;
    struct stat target
    {
    };
    const bool existed = ::stat(native(path).constData(), &target) == 0;

    // A temporary file is the program's own and made anew: whatever stands at its name goes, and is
    // never followed or opened, which a link out of the folder or a FIFO would be.
    ::unlink(native(temporary).constData());
    const int fd =
        ::open(native(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    if (existed)
        ok = ::fchmod(fd, target.st_mode & 07777) == 0;
    {
        DirectFile out(fd);
        ok = ok && writeContent(out) && fsyncFd(fd);
    }
    ::close(fd);
    if (!ok) {
        ::unlink(native(temporary).constData());
        return false;
    }

    // The former file stays reachable under a second name until the new one is on disk in its place.
    ::unlink(native(kept).constData());
    bool keeping = existed;
    if (existed && !linkFile(path, kept)) {
        // A file system without hard links (a FAT stick) cannot keep the former file: replace it
        // without that safety copy.
        const bool noLinks = errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK;
        if (!noLinks) {
            ::unlink(native(temporary).constData());
            return false;
        }
        keeping = false;
    }
    if (!renameFile(temporary, path)) {
        ::unlink(native(temporary).constData());
        ::unlink(native(kept).constData());
        return false;
    }
    if (!syncFolder(folder)) {
        if (keeping)
            ::rename(native(kept).constData(), native(path).constData());
        else if (!existed)
            ::unlink(native(path).constData());
        return false;
    }
    if (keeping)
        ::unlink(native(kept).constData());
    return true;
}

bool replace(const QString& path, const QByteArray& content)
{
    return replace(path, [&](QIODevice& out) { return out.write(content) == content.size(); });
}

bool remove(const QString& path)
{
    if (const auto fault = injected(Call::Remove))
        return failWith(fault->error);
    if (::unlink(native(path).constData()) != 0)
        return errno == ENOENT;
    return syncFolder(QFileInfo(path).absolutePath());
}

bool rename(const QString& from, const QString& to)
{
    return renameFile(from, to) && syncFolder(QFileInfo(to).absolutePath());
}

void cleanStale(const QString& folder)
{
    const QDir dir(folder);
    // Only regular files: the program never makes anything else under these names, and a link's
    // target may lie outside the data folder.
    const QStringList names = dir.entryList({u'*' + NewSuffix, u'*' + OldSuffix},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString stale = dir.filePath(name);
        struct stat st
        {
        };
        if (::lstat(native(stale).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (name.endsWith(OldSuffix)) {
            const QString target = stale.chopped(OldSuffix.size());
            if (!QFileInfo::exists(target)) {
                ::rename(native(stale).constData(), native(target).constData());
                continue;
            }
        }
        ::unlink(native(stale).constData());
    }
    if (!names.isEmpty())
        syncFolder(folder);
}

void setFaultHook(FaultHook h)
{
    const std::lock_guard lock(hookMutex());
    hook() = std::move(h);
}

} // namespace fileio
