#pragma once

#include <QString>
#include <optional>

// What a restore does before it replaces anything: it checks the backup, and it copies the current
// data into a backup of their own, so that another restore can take the restore back.
namespace backup {

// Nothing when every regular data file of the backup folder is sound: whole records, a tree read
// whole. Otherwise the message that names the file at fault.
std::optional<QString> problemOf(const QString& backupDir);

// Copies the data folder's files and a marker into a new folder in Back_UP named from the clock texts;
// a folder of that name that exists already gets a number added, so that no backup is written over.
// The record files are hard links where the file system allows (backup/kept_links.h), and the folder
// stays marked in progress until restoreintent::releaseKept. Missing data files, and any that is not a
// regular file, are left out. The folder's path, or nothing when any copy failed.
std::optional<QString> saveCurrentData(const QString& dataDir, const QString& dateText,
                                       const QString& timeText);

} // namespace backup
