#pragma once

#include <QString>

// What a path names, asked before a file is opened: a FIFO or a device would block the program or
// take what the program writes, so only regular files are read or written.
namespace filekind {

enum class Kind { Missing, Regular, Other };

// Follows symbolic links, so a link to a regular file counts as one.
Kind of(const QString& path);

inline bool isRegular(const QString& path)
{
    return of(path) == Kind::Regular;
}
inline bool isRegularOrMissing(const QString& path)
{
    return of(path) != Kind::Other;
}

// What stands at the path itself, a symbolic link not followed: a link is Other. Whatever lies behind
// a link may be outside the data folder, where the program changes nothing.
Kind ofEntry(const QString& path);
// A folder, not a link to one.
bool isOwnFolder(const QString& path);

} // namespace filekind
