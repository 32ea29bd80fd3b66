#pragma once

#include <QString>

// Whole copies of small data files: a file that could not be read whole is kept beside itself before
// the program replaces it (List.db becomes List.db.damaged-21.12.2024_09.05.07), and the current
// tree file goes into the backup taken before a restore.
namespace filecopy {

QString damagedPath(const QString& path, const QString& stamp);

// Copies the source's bytes over the target, replacing it whole. False when the source is no regular
// file or cannot be read, or the target cannot be written.
bool copyWhole(const QString& source, const QString& target);

} // namespace filecopy
