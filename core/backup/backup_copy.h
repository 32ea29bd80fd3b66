#pragma once

#include "store/file_io.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The backup folders: Back_UP in the data folder, one folder per backup holding copies of the data
// files and the marker restore.sys.
namespace backup {

inline const QString RootFolder = QStringLiteral("Back_UP");
inline const QString MarkerFile = QStringLiteral("restore.sys");
// Written first into a backup folder being made and removed once its marker is on disk, so that a
// folder a kill left half-made is known for one of ours.
inline const QString InProgressFile = QStringLiteral("backup.incomplete");

// The record files beside the three data files that backups, restores and the copy a restore keeps
// carry when present: the movement log and the receiving documents. A backup without one restores
// none of it and keeps the current file.
struct RecordFile
{
    QString name;
    int recordSize;
    QString notSaved; // the message of a failed backup copy
};
const std::vector<RecordFile>& extraFiles();

// The name of a backup's folder from the clock texts: 21.12.2024 and 09:05:07 give 21.12.2024_09.05.07.
QString folderName(const QString& dateText, const QString& timeText);

// Makes Back_UP in the data folder and a folder of this name in it, or takes them as they are; the
// folder's path, or nothing when either cannot be made or is a symbolic link, which could lead out
// of the data folder. With fresh, a name in use gets "_2", "_3" ... appended until one is free.
std::optional<QString> makeFolder(const QString& dataDir, const QString& name, bool fresh = false);

// A file's path in a folder: the data folder, a backup folder.
inline QString inFolder(const QString& folder, const QString& fileName)
{
    return folder + u'/' + fileName;
}

// Lets a test change what a copy writes, for example break it off part-way.
using WriterWrap = std::function<fileio::ContentWriter(const fileio::ContentWriter&)>;

// Copies every whole record of the source in order; bytes after the last whole record are left out.
// Each batch counts its bytes to the work in hand (store/work_progress), and a stop asked for fails the
// copy like any other failure.
// The copy is written beside the target and renamed over it only when complete and on disk, so a
// failure at any point leaves the target as it was. False when the source cannot be read or the
// target cannot be written, or either is not a regular file.
// Each batch, once written, is handed to `copied`, when given.
using BatchTap = std::function<void(const QByteArray& batch)>;
bool copyRecords(const QString& source, const QString& target, int recordSize, const WriterWrap& wrap = {},
                 const BatchTap& copied = {});

// restore.sys: two Windows-1251 lines, each ended by CR LF.
struct Marker
{
    QString folder; // the backup folder's path when it was made; for information only
    QString stamp;  // date text, a blank, time text
};
QByteArray markerBytes(const Marker& marker);
bool writeMarker(const QString& path, const Marker& marker);
// Longer marker lines keep their first characters; no sound marker line comes near this.
constexpr qsizetype MaxMarkerLineChars = 256;
// Nothing when the file is missing, is not a regular file or cannot be read; a missing second line
// reads as empty. Only the two lines are read.
std::optional<Marker> readMarker(const QString& path);
std::optional<Marker> readMarker(QIODevice& in);

bool markInProgress(const QString& backupDir);
bool unmarkInProgress(const QString& backupDir);
// At start-up: the backup folders in Back_UP that carry the in-progress file lose the files a backup
// writes, and go when nothing else is left in them. Symbolic links are never followed.
void removeHalfMade(const QString& dataDir);

// The bytes of the record files in a folder: the units of work of a backup or a restore, which count
// what they copy.
qint64 recordBytes(const QString& folder);

// True when both paths name the same folder, however they are spelt.
bool sameFolder(const QString& a, const QString& b);

} // namespace backup
