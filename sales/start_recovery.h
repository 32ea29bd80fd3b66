#pragma once

#include <QString>
#include <optional>

// What a program killed in the middle of a write left behind, put right before the files are read:
// temporary files of replacements in the data folder and the backup folders, and a receipt line
// whose sale was cut off. The text of what could not be put right, or nothing.
namespace startrecovery {

std::optional<QString> run(const QString& dataDir);

} // namespace startrecovery
