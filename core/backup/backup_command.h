#pragma once

#include "store/category_file.h"

#include <QString>
#include <functional>
#include <optional>

class Clock;
class Storage;

// The backup command: the data files and the category tree into a new folder in Back_UP.
namespace backup {

// Where a command's messages go, one at a time and in order; each is shown before the next step runs.
using Say = std::function<void(const QString&)>;

// The copying steps of the data folder's files. Each gives the message of its own failure, or nothing
// when it succeeded.
std::optional<QString> Save_base_back(const QString& dataDir, const QString& backupDir);
std::optional<QString> Save_list_back(const categoryfile::Forest& tree, const QString& backupDir);
std::optional<QString> Save_sale_back(const QString& dataDir, const QString& backupDir);
// The extra record files the data folder holds; the messages of the copies that failed.
std::optional<QString> Save_extra_back(const QString& dataDir, const QString& backupDir);

// Copies the stored goods, the tree and the stored journal into the folder in Back_UP of the data
// folder named from the clock; a failed copy is said and the backup goes on. The marker takes the clock as it
// stands after the copies, since the step messages may have taken some seconds. The last message says where
// the backup went, or that it failed; the backup folder, or nothing when the marker could not be written.
std::optional<QString> backUp(const Storage& storage, const QString& dataDir,
                              const categoryfile::Forest& tree, const Clock& clock, const Say& say);

} // namespace backup
