/*
 * Replaces several data files as if in one step, by way of an intent file that lists the staged
 * copies and their sizes. Once the intent is written, complete renames the copies over the data
 * files, releaseKept makes the kept folder an ordinary backup, and remove ends the restore. If
 * that cannot be done, takeBack turns the intent round and copies the kept files back. settle
 * picks up an intent left by an interrupted run and goes whichever way it still can. The intent
 * goes last in both directions, so that a run cut off earlier can be repeated.
 */
#include "backup/restore_intent.h"

#include "backup/backup_copy.h"
#include "barcodes/barcode_file.h"
#include "store/category_file.h"
#include "store/file_copy.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/line_reader.h"
#include "store/sales_journal.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace restoreintent {

namespace {

const QByteArray Magic("SKLXRESTORE 1");
const QByteArray Finish("finish");
const QByteArray Back("back");
const QByteArray End("end");
// The staged copy lies in the data folder itself, so putting it in place is a rename within one
// folder.
const QString StagedSuffix = QStringLiteral(".skladix-restore");

// Three paths of at most a few thousand bytes each, and three staged files: far below this.
constexpr qsizetype MaxLines = 16;
constexpr qsizetype MaxLineBytes = 16 * 1024;

QString path(const QString& dataDir)
{
    return backup::inFolder(dataDir, FileName);
}

// Paths may hold any character, a line end too.
QByteArray text(const QString& s)
{
    return QUrl::toPercentEncoding(s);
}

QString untext(const QByteArray& bytes)
{
    return QUrl::fromPercentEncoding(bytes);
}

// A name read from an intent becomes part of a path that is renamed over or removed, so decode
// takes only the names listed in dataFiles.
bool isDataFile(const QString& name)
{
    const auto& names = dataFiles();
    return std::find(names.begin(), names.end(), name) != names.end();
}

int recordSizeOf(const QString& fileName)
{
    if (fileName == goodsfile::FileName)
        return goodsfile::RecordSize;
    if (fileName == salesjournal::FileName)
        return salesjournal::RecordSize;
    for (const backup::RecordFile& extra : backup::extraFiles())
        if (fileName == extra.name)
            return extra.recordSize;
    return 0; // the tree file and the barcodes are copied whole
}

// Makes one data file what it was before the restore. The kept file is copied, not moved, so the
// kept folder stays whole and the step can be repeated after an interruption.
bool putBack(const QString& dataDir, const QString& keptDir, const QString& fileName)
{
    const QString kept = backup::inFolder(keptDir, fileName);
    const QString target = backup::inFolder(dataDir, fileName);
    if (filekind::of(kept) == filekind::Kind::Missing)
        // The former data had no such file: the one the restore brought goes.
        return !filekind::isRegular(target) || fileio::remove(target);
    const int recordSize = recordSizeOf(fileName);
    return recordSize > 0 ? backup::copyRecords(kept, target, recordSize) : filecopy::copyWhole(kept, target);
}

} // namespace

const std::vector<QString>& dataFiles()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> all{goodsfile::FileName, categoryfile::FileName, salesjournal::FileName,
                                 barcodefile::FileName};
        for (const backup::RecordFile& extra : backup::extraFiles())
            all.push_back(extra.name);
        return all;
    }();
    return names;
}

QString stagedPath(const QString& dataDir, const QString& fileName)
{
    return backup::inFolder(dataDir, fileName + StagedSuffix);
}

// One item to a line: the magic, the direction, the two folders, the stamp, the number of staged
// files, a line for each with name and size, and the end line. Percent-encoding leaves no blank or
// line end inside a text, so decode can split at both.
QByteArray encode(const Intent& intent)
{
    QByteArray bytes = Magic + '\n' + (intent.takingBack ? Back : Finish) + '\n' + text(intent.backupDir) +
                       '\n' + text(intent.keptDir) + '\n' + text(intent.stamp) + '\n' +
                       QByteArray::number(qsizetype(intent.staged.size())) + '\n';
    for (const Staged& s : intent.staged)
        bytes += text(s.fileName) + ' ' + QByteArray::number(s.size) + '\n';
    return bytes + End + '\n';
}

std::optional<Intent> decode(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    // Seven lines are always there, and the line end after the last one makes split give an empty
    // eighth part. With two staged files there must be exactly 10 parts, so a file cut short or
    // added to is refused.
    if (lines.size() < 8 || lines[0] != Magic || (lines[1] != Finish && lines[1] != Back))
        return std::nullopt;
    bool countOk = false;
    const int count = lines[5].toInt(&countOk);
    // The count is checked against the number of parts before it serves as an index: with a count
    // of 2, the end line is part 8 and the empty one part 9.
    if (!countOk || count < 0 || count > int(dataFiles().size()) || lines.size() != 8 + count ||
        lines[6 + count] != End || !lines[7 + count].isEmpty())
        return std::nullopt;
    Intent intent{untext(lines[2]), untext(lines[3]), untext(lines[4]), {}, lines[1] == Back};
    for (int i = 0; i < count; ++i) {
        const QList<QByteArray> words = lines[6 + i].split(' ');
        bool sizeOk = false;
        // With any other number of words the name stays empty and isDataFile refuses it. value(1)
        // gives an empty text where there is no second word, and its conversion fails.
        const Staged staged{words.size() == 2 ? untext(words[0]) : QString(),
                            words.value(1).toLongLong(&sizeOk)};
        if (!sizeOk || staged.size < 0 || !isDataFile(staged.fileName))
            return std::nullopt;
        intent.staged.push_back(staged);
    }
    // Without a kept folder, putBack would look for the kept files in the root folder, find none
    // and remove the data files. An empty stamp is accepted, as it is only shown.
    if (intent.backupDir.isEmpty() || intent.keptDir.isEmpty())
        return std::nullopt;
    return intent;
}

// Anything under the intent's name counts, even if it is no regular file, so that settle reports
// it instead of passing over it.
bool pending(const QString& dataDir)
{
    return filekind::of(path(dataDir)) != filekind::Kind::Missing;
}

bool write(const QString& dataDir, const Intent& intent)
{
    return fileio::replace(path(dataDir), encode(intent));
}

bool remove(const QString& dataDir)
{
    return fileio::remove(path(dataDir));
}

// May be run again after an interruption. When the first loop fails, nothing has been moved by
// this call; when a rename fails, earlier files may already be replaced, and the caller has to
// take the restore back.
bool complete(const QString& dataDir, const Intent& intent)
{
    // A copy that is gone was renamed already; one that is there must be whole before anything moves.
    for (const Staged& s : intent.staged) {
        const QString staged = stagedPath(dataDir, s.fileName);
        const auto kind = filekind::of(staged);
        if (kind == filekind::Kind::Other ||
            (kind == filekind::Kind::Regular && QFileInfo(staged).size() != s.size))
            return false;
    }
    for (const Staged& s : intent.staged) {
        const QString staged = stagedPath(dataDir, s.fileName);
        if (filekind::isRegular(staged) && !fileio::rename(staged, backup::inFolder(dataDir, s.fileName)))
            return false;
    }
    return true;
}

// A folder already released counts as success, so a run cut off between this step and the intent's
// removal can be repeated. Until the release, removeHalfMade would clear the folder.
bool releaseKept(const QString& keptDir)
{
    return filekind::ofEntry(backup::inFolder(keptDir, backup::InProgressFile)) == filekind::Kind::Missing ||
           backup::unmarkInProgress(keptDir);
}

bool takeBack(const QString& dataDir, Intent intent)
{
    // The new direction is written before the first file goes back. Otherwise a later start could
    // find some files put back and others still staged, and go on forward into a mix of both.
    if (!intent.takingBack) {
        intent.takingBack = true;
        if (!write(dataDir, intent))
            return false;
    }
    // Only the files the intent names are put back; the restore replaced no others.
    for (const Staged& s : intent.staged) {
        if (!putBack(dataDir, intent.keptDir, s.fileName))
            return false;
    }
    for (const Staged& s : intent.staged) {
        if (!fileio::remove(stagedPath(dataDir, s.fileName)))
            return false;
    }
    // Every data file the restore named is a copy of the kept one now.
    return releaseKept(intent.keptDir) && remove(dataDir);
}

// For use only when no intent is pending: staged copies without one belong to a restore that had
// not begun to replace anything. With an intent they are still needed.
void removeStaleStaging(const QString& dataDir)
{
    for (const QString& name : dataFiles()) {
        const QString staged = stagedPath(dataDir, name);
        if (filekind::isRegular(staged) && !QFileInfo(staged).isSymLink())
            fileio::remove(staged);
    }
}

QString finishedText(const Intent& intent)
{
    return QStringLiteral("Восстановление из резервной копии было прервано и завершено при запуске "
                          "программы: база данных восстановлена состоянием на ") +
           intent.stamp + QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: ") +
           QDir::toNativeSeparators(intent.keptDir);
}

QString takenBackText(const Intent& intent)
{
    return QStringLiteral("Восстановление из резервной копии было прервано и отменено: база данных "
                          "возвращена из каталога ") +
           QDir::toNativeSeparators(intent.keptDir);
}

// Nothing when there was no interrupted restore, else the text to show, for success and failure
// alike. An intent that cannot be read or decoded is left in place, so pending goes on answering
// true.
std::optional<QString> settle(const QString& dataDir)
{
    if (!pending(dataDir)) {
        removeStaleStaging(dataDir);
        return std::nullopt;
    }
    // This arg fills %1 with the file's name; the reason goes into %2 where each failure is
    // returned.
    const QString cannot =
        QStringLiteral("Не удалось завершить прерванное восстановление из резервной копии: файл %1 %2")
            .arg(FileName);
    const auto lines = linereader::read(path(dataDir), {MaxLines, MaxLineBytes});
    if (!lines)
        return cannot.arg(QStringLiteral("не читается"));
    // An intent longer than the limits is treated as damaged and not decoded from its first part.
    const auto intent = lines->cut ? std::nullopt : decode(linereader::joined(*lines));
    if (!intent)
        return cannot.arg(QStringLiteral("повреждён"));
    // The order matters: the files first, then the kept folder's release, then the intent. A
    // failure at any of them falls through to takeBack, even when all the files were already in
    // place. An intent that is taking back never goes forward again.
    if (!intent->takingBack && complete(dataDir, *intent) && releaseKept(intent->keptDir) && remove(dataDir))
        return finishedText(*intent);
    if (takeBack(dataDir, *intent))
        return takenBackText(*intent);
    return cannot.arg(QStringLiteral("остался: файлы базы данных не удалось ни восстановить, ни вернуть "
                                     "из каталога ") +
                      QDir::toNativeSeparators(intent->keptDir));
}

} // namespace restoreintent
