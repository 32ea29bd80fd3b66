/*
 * Makes a backup without any window: backUp creates a folder named by date and time, copies goods,
 * categories and sales into it, and finishes with a marker file. Messages go out through the say
 * callback. The folder carries an in-progress mark from before the first copy until the marker is
 * written.
 */
#include "backup/backup_command.h"

#include "backup/backup_copy.h"
#include "store/clock.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QDir>

namespace backup {

// Here nothing returned means success and a text means failure, as in the two functions below; in
// backUp it is the reverse.
std::optional<QString> Save_base_back(const QString& dataDir, const QString& backupDir)
{
    if (copyRecords(inFolder(dataDir, goodsfile::FileName), inFolder(backupDir, goodsfile::FileName),
                    goodsfile::RecordSize))
        return std::nullopt;
    return QStringLiteral("Ошибка при создании резервной копии базы товаров");
}

std::optional<QString> Save_list_back(const categoryfile::Forest& tree, const QString& backupDir)
{
    // Written from the tree in memory, not copied from the data folder's file.
    if (categoryfile::write(inFolder(backupDir, categoryfile::FileName), tree))
        return std::nullopt;
    return QStringLiteral("Ошибка при создании резервной копии базы списка");
}

std::optional<QString> Save_sale_back(const QString& dataDir, const QString& backupDir)
{
    if (copyRecords(inFolder(dataDir, salesjournal::FileName), inFolder(backupDir, salesjournal::FileName),
                    salesjournal::RecordSize))
        return std::nullopt;
    return QStringLiteral("Ошибка при создании резервной копии базы продаж");
}

std::optional<QString> backUp(const QString& dataDir, const categoryfile::Forest& tree, const Clock& clock,
                              const Say& say)
{
    // The start time names the folder; the marker gets a second reading, taken after the copies.
    const QDateTime start = clock.now();
    const QString root = QDir::cleanPath(QDir(dataDir).absoluteFilePath(RootFolder));
    const QString backupDir = inFolder(root, folderName(dateText(start), timeText(start)));
    // A folder that cannot be made shows up in the copies and in the marker, which all fail then.
    const bool made = QDir().mkpath(backupDir);
    if (made && !markInProgress(backupDir)) {
        say(QStringLiteral("Произошла ошибка создания резервной копии"));
        return std::nullopt;
    }

    // Each failure is said before the next copy starts.
    const auto sayFailure = [&](const std::optional<QString>& failure) {
        if (failure)
            say(*failure);
    };
    // A failed copy is reported and the next still runs, so one bad file does not cost the others.
    sayFailure(Save_base_back(dataDir, backupDir));
    sayFailure(Save_list_back(tree, backupDir));
    sayFailure(Save_sale_back(dataDir, backupDir));

    const QDateTime end = clock.now();
    // The order matters: if the marker cannot be written, the mark is not removed and the folder
    // still shows as unfinished.
    if (!writeMarker(inFolder(backupDir, MarkerFile),
                     Marker{backupDir, dateText(end) + u' ' + timeText(end)}) ||
        !unmarkInProgress(backupDir)) {
        say(QStringLiteral("Произошла ошибка создания резервной копии"));
        return std::nullopt;
    }
    say(QStringLiteral("Резервная копия успешно создана в каталоге: ") + backupDir);
    return backupDir;
}

} // namespace backup
