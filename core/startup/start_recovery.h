#pragma once

#include <QString>
#include <optional>

// What a program killed in the middle of a write left behind, put right before the files are read:
// temporary files of replacements in the data folder and the backup folders, a receipt line whose
// sale was cut off, a restore cut off part-way and backup folders left half-made. The text of what
// could not be put right and of how a restore was settled, or nothing.
namespace startrecovery {

std::optional<QString> run(const QString& dataDir);

// The same for a till whose shop is on a server: only its backup folders are put right, as the data
// files in its folder are not the shop's.
void runBesideServer(const QString& dataDir);

} // namespace startrecovery
