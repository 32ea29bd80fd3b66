/*
 * Makes, fills, marks and clears the folders that hold copies of the data files. A folder in the
 * making goes through makeFolder, markInProgress, the copies and writeMarker, and loses its
 * in-progress file last. The file system holds that state: whatever still carries the in-progress
 * file when removeHalfMade runs counts as unfinished and is cleared. copyRecords serves both
 * directions, since a restore stages its files with it too, and its targets change only through
 * fileio::replace.
 */
#include "backup/backup_copy.h"

#include "barcodes/barcode_file.h"
#include "stock/movement_log.h"
#include "stock/receiving_file.h"
#include "store/category_file.h"
#include "store/cp1251.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/line_reader.h"
#include "store/sales_journal.h"
#include "store/work_progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace backup {

namespace {

// Records are moved in batches so that a journal of millions of sales needs little memory.
constexpr qint64 RecordsPerBatch = 4096;

} // namespace

QString folderName(const QString& dateText, const QString& timeText)
{
    // The digits are taken by position, so the time text needs two-digit hours: "9:05:07" would
    // give "9:.5:.7".
    return dateText + u'_' + timeText.mid(0, 2) + u'.' + timeText.mid(3, 2) + u'.' + timeText.mid(6, 2);
}

std::optional<QString> makeFolder(const QString& dataDir, const QString& name, bool fresh)
{
    const QString root = QDir::cleanPath(QDir(dataDir).absoluteFilePath(RootFolder));
    // Takes a folder that is there already, or makes one where nothing at all has the name; any
    // other entry there is a failure. The second check looks at what really stands there after
    // mkdir.
    const auto made = [](const QString& folder) {
        return filekind::isOwnFolder(folder) || (filekind::ofEntry(folder) == filekind::Kind::Missing &&
                                                 QDir().mkdir(folder) && filekind::isOwnFolder(folder));
    };
    if (!made(root))
        return std::nullopt;
    QString folder = inFolder(root, name);
    // With the name and name_2 both in use, the loop ends at name_3. Without fresh it does not
    // run, and an existing folder is taken again.
    for (int n = 2; fresh && filekind::ofEntry(folder) != filekind::Kind::Missing; ++n)
        folder = inFolder(root, name + u'_' + QString::number(n));
    if (!made(folder))
        return std::nullopt;
    return folder;
}

bool copyRecords(const QString& source, const QString& target, int recordSize, const WriterWrap& wrap,
                 const BatchTap& copied)
{
    if (!filekind::isRegular(source) || !filekind::isRegularOrMissing(target))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return false;
    // With records of 100 bytes, a source of 1050 bytes gives 1000. The size is taken once, so
    // records appended during the copy are not part of it. The record size must not be zero.
    const qint64 wholeBytes = in.size() - in.size() % recordSize;

    // The writer reads on from where the open source stands and holds it by reference, so it must
    // run before this method returns, and only once.
    const fileio::ContentWriter copy = [&](QIODevice& out) {
        for (qint64 left = wholeBytes; left > 0;) {
            // 10,000 records of 100 bytes go as 409,600, 409,600 and 180,800 bytes.
            const qint64 batch = qMin(left, RecordsPerBatch * recordSize);
            const auto bytes = fileio::read(in, batch);
            // A short read fails the copy too: the source has shrunk since its size was taken, and
            // the target would lack records.
            if (!bytes || bytes->size() != batch || out.write(*bytes) != batch)
                return false;
            // The tap sees a batch before the copy is known to succeed. What it gathers counts
            // only if copyRecords returns true.
            if (copied)
                copied(*bytes);
            if (!work::advance(batch))
                return false;
            left -= batch;
        }
        return true;
    };
    return fileio::replace(target, wrap ? wrap(copy) : copy);
}

QByteArray markerBytes(const Marker& marker)
{
    return cp1251::encode(marker.folder) + "\r\n" + cp1251::encode(marker.stamp) + "\r\n";
}

bool writeMarker(const QString& path, const Marker& marker)
{
    return fileio::replace(path, markerBytes(marker));
}

std::optional<Marker> readMarker(const QString& path)
{
    if (!filekind::isRegular(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    return readMarker(file);
}

std::optional<Marker> readMarker(QIODevice& in)
{
    // The two extra bytes leave room for CR LF after a line of the full length.
    const auto lines = linereader::read(in, {2, MaxMarkerLineChars + 2});
    if (!lines)
        return std::nullopt;
    Marker marker;
    const auto text = [&](size_t i) {
        QByteArray line = lines->lines.at(i);
        // LF goes before CR: in a line ended by CR LF, the CR is last only once the LF is off.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        return cp1251::decode(line.left(MaxMarkerLineChars));
    };
    // A file without lines still gives a marker, with both fields empty.
    if (lines->lines.size() > 0)
        marker.folder = text(0);
    if (lines->lines.size() > 1)
        marker.stamp = text(1);
    return marker;
}

bool markInProgress(const QString& backupDir)
{
    // The file is empty because only its presence counts.
    return fileio::replace(inFolder(backupDir, InProgressFile), QByteArray());
}

bool unmarkInProgress(const QString& backupDir)
{
    return fileio::remove(inFolder(backupDir, InProgressFile));
}

void removeHalfMade(const QString& dataDir)
{
    const QString root = inFolder(dataDir, RootFolder);
    if (!filekind::isOwnFolder(root))
        return;
    const QFileInfoList folders =
        QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& info : folders) {
        const QString folder = info.filePath();
        struct stat st
        {
        };
        const QString marker = inFolder(folder, InProgressFile);
        // lstat looks at the entry itself, so a symbolic link of this name does not mark a folder
        // as half-made.
        if (::lstat(QFile::encodeName(marker).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Only what a backup writes, and the marker last, so that a kill here leaves the folder known.
        bool removed = true;
        // The removal stands before "&& removed" so that it is tried for each file even after one
        // has failed.
        for (const QString& name : {goodsfile::FileName, categoryfile::FileName, salesjournal::FileName,
                                    barcodefile::FileName, MarkerFile})
            removed = fileio::remove(inFolder(folder, name)) && removed;
        for (const RecordFile& extra : extraFiles())
            removed = fileio::remove(inFolder(folder, extra.name)) && removed;
        // A failed removal keeps the in-progress file, and the next run tries again. rmdir refuses
        // a folder that still holds something else, so foreign files stay, in a folder no longer
        // marked.
        if (removed && fileio::remove(marker) && ::rmdir(QFile::encodeName(folder).constData()) == 0)
            fileio::syncFolder(root);
    }
}

// The tree and barcode files are not in the sum; a record file that is missing or not regular adds
// nothing.
qint64 recordBytes(const QString& folder)
{
    qint64 bytes = 0;
    std::vector<QString> names{goodsfile::FileName, salesjournal::FileName};
    for (const RecordFile& extra : extraFiles())
        names.push_back(extra.name);
    for (const QString& name : names) {
        const QString path = inFolder(folder, name);
        if (filekind::isRegular(path))
            bytes += QFileInfo(path).size();
    }
    return bytes;
}

// An entry added here is carried by the copying of current data, the restore's staging, the
// clean-up of half-made folders and the list of files an intent may name.
const std::vector<RecordFile>& extraFiles()
{
    static const std::vector<RecordFile> files{
        {movementlog::FileName, movementlog::RecordSize,
         QStringLiteral("Ошибка при создании резервной копии журнала движения товара")},
        {receivingfile::FileName, receivingfile::RecordSize,
         QStringLiteral("Ошибка при создании резервной копии документов прихода")},
    };
    return files;
}

bool sameFolder(const QString& a, const QString& b)
{
    // The canonical path is empty for a path that does not exist. Then the cleaned absolute
    // spellings are compared, which settles "a/../b" against "b" but follows no symbolic links.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace backup
