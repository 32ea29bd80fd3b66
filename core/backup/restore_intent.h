#pragma once

#include <QString>
#include <optional>
#include <vector>

// Restore.intent: while a restore replaces the data files, where it comes from and where the former
// data were kept. The backup's files are first copied beside their targets (Base.db.skladix-restore
// and so on); the intent is on disk before the first of them is renamed over its target and goes
// only after the last, so that a restore cut off by a kill or a failure is finished or taken back as
// a whole, from the data folder alone.
namespace restoreintent {

inline const QString FileName = QStringLiteral("Restore.intent");

// Every name that may be staged: the data files a restore replaces.
const std::vector<QString>& dataFiles();
QString stagedPath(const QString& dataDir, const QString& fileName);

struct Staged
{
    QString fileName; // Base.db, List.db or Sale.db
    qint64 size;      // of its staged copy
    bool operator==(const Staged&) const = default;
};

struct Intent
{
    QString backupDir;
    QString keptDir; // the backup of the former data made before the restore
    QString stamp;   // line 2 of the backup's marker
    std::vector<Staged> staged;
    bool takingBack = false; // set before the first former file is put back
    bool operator==(const Intent&) const = default;
};

QByteArray encode(const Intent& intent);
std::optional<Intent> decode(const QByteArray& bytes);

bool pending(const QString& dataDir);
bool write(const QString& dataDir, const Intent& intent);
bool remove(const QString& dataDir);

// Renames every staged copy still there over its target. False, with nothing renamed, when a
// staged copy is not as the intent says; false also when a rename failed.
bool complete(const QString& dataDir, const Intent& intent);

// The kept copy of the former data, once no data file in use shares its files, made a backup like any
// other: its in-progress mark goes. True when the mark is gone.
bool releaseKept(const QString& keptDir);

// Puts the kept copies of the staged files back (a file that did not exist before is removed), then
// removes the staged copies, releases the kept copy and removes the intent. The intent says so first, so that
// a start-up after a kill goes on taking back rather than finishing. False when a file could not be put back.
bool takeBack(const QString& dataDir, Intent intent);

// Staged copies that no intent names: a restore killed before it changed anything.
void removeStaleStaging(const QString& dataDir);

// At start-up: a restore that was cut off is finished when every staged copy is whole, and taken
// back otherwise. The text that says which, or what could not be done; nothing when no restore
// was pending.
std::optional<QString> settle(const QString& dataDir);

// What the user is told about a restore that was finished or taken back.
QString finishedText(const Intent& intent);
QString takenBackText(const Intent& intent);

} // namespace restoreintent
