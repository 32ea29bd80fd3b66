#include "backup/restore_guard.h"

#include "backup/backup_copy.h"
#include "backup/kept_links.h"
#include "barcodes/barcode_file.h"
#include "store/category_file.h"
#include "store/file_copy.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace backup {

namespace {

QString cancelled(const QString& path, const QString& why)
{
    return QStringLiteral("Восстановление отменено: файл %1 резервной копии %2")
        .arg(QDir::toNativeSeparators(path), why);
}

// Files that are missing or no regular file are left to the copy steps, which report them as missing.
std::optional<QString> recordsProblem(const QString& path, int recordSize)
{
    if (filekind::isRegular(path) && QFileInfo(path).size() < recordSize)
        return cancelled(path, QStringLiteral("не содержит ни одной целой записи"));
    return std::nullopt;
}

} // namespace

std::optional<QString> problemOf(const QString& backupDir)
{
    if (auto p = recordsProblem(inFolder(backupDir, goodsfile::FileName), goodsfile::RecordSize))
        return p;
    if (auto p = recordsProblem(inFolder(backupDir, salesjournal::FileName), salesjournal::RecordSize))
        return p;
    const QString barcodes = inFolder(backupDir, barcodefile::FileName);
    if (filekind::isRegular(barcodes) &&
        barcodefile::read(barcodes).status != barcodefile::Read::Status::Read)
        return cancelled(barcodes, QStringLiteral("повреждён"));
    const QString list = inFolder(backupDir, categoryfile::FileName);
    if (!filekind::isRegular(list))
        return std::nullopt;
    const auto tree = categoryfile::read(list);
    if (!tree || !tree->complete)
        return cancelled(list, QStringLiteral("повреждён или не прочитан полностью"));
    return std::nullopt;
}

std::optional<QString> saveCurrentData(const QString& dataDir, const QString& dateText,
                                       const QString& timeText)
{
    const auto made = makeFolder(dataDir, folderName(dateText, timeText), true);
    if (!made)
        return std::nullopt;
    const QString& folder = *made;
    if (!markInProgress(folder)) {
        QDir(folder).removeRecursively();
        return std::nullopt;
    }

    // A data file that is not a regular file holds nothing to keep, and the restore will not replace it.
    const auto present = [&](const QString& fileName) {
        return filekind::isRegular(inFolder(dataDir, fileName));
    };
    const auto copyRecordsOf = [&](const QString& fileName, int recordSize) {
        return !present(fileName) ||
               keptlinks::keep(inFolder(dataDir, fileName), inFolder(folder, fileName), recordSize);
    };
    const auto copyWholeOf = [&](const QString& fileName) {
        return !present(fileName) ||
               filecopy::copyWhole(inFolder(dataDir, fileName), inFolder(folder, fileName));
    };
    const bool copied =
        copyRecordsOf(goodsfile::FileName, goodsfile::RecordSize) &&
        copyRecordsOf(salesjournal::FileName, salesjournal::RecordSize) &&
        std::all_of(extraFiles().begin(), extraFiles().end(),
                    [&](const RecordFile& extra) { return copyRecordsOf(extra.name, extra.recordSize); }) &&
        copyWholeOf(categoryfile::FileName) && copyWholeOf(barcodefile::FileName);
    // The folder stays marked in progress until the restore's commit: its files may be links to the data
    // files still (see backup/kept_links.h). The marker's write syncs the folder, the links' too.
    if (!copied || !writeMarker(inFolder(folder, MarkerFile), {folder, dateText + u' ' + timeText})) {
        // A folder without its marker is no usable backup, so the folder made here is removed.
        QDir(folder).removeRecursively();
        return std::nullopt;
    }
    return folder;
}

} // namespace backup
