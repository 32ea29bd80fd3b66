#pragma once

#include <QString>
#include <vector>

// The copy of the former data a restore keeps is made of hard links to the data files where it can:
// the restore then renames its staged files over the data files, so that the links hold the former
// bytes and nothing is copied. A link must never outlive the restore's commit while the data file it
// shares is still in use, for the program rewrites and appends to its data files in place. So the
// kept folder stays marked in progress until the commit (a start after a kill removes it, as any
// half-made backup), and a data file the restore does not replace gets a copy of its own first.
namespace keptlinks {

// The source's bytes under the target's name: a hard link when both are regular files of one file
// system (the source's bytes are on disk already; the link is once the folder is synced), else a copy
// of its whole records. The linked bytes count to the work in hand as a copy's would.
bool keep(const QString& source, const QString& target, int recordSize);

// Whether both paths name one and the same file.
bool sameFile(const QString& a, const QString& b);

// Each record file of the kept folder that is still one of the data folder's files, other than those
// named in `replaced`, gets a copy of its own. False when any copy fails.
bool detach(const QString& dataDir, const QString& keptDir, const std::vector<QString>& replaced = {});

// The record files the kept copy may link: the goods, the journal and the extra record files.
const std::vector<QString>& recordFiles();

} // namespace keptlinks
