/*
 * Sorts paths by a single stat or lstat and its errno, opening nothing.
 */
#include "store/file_kind.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace filekind {

Kind of(const QString& path)
{
    struct stat st;
    // A failure such as EACCES proves no absence, so it gives Other, which isRegularOrMissing
    // refuses.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

Kind ofEntry(const QString& path)
{
    struct stat st;
    // A dangling link is Other here, while of() calls it Missing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

bool isOwnFolder(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace filekind
