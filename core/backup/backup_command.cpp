/*
 * Makes one backup: a folder named by the start time, an in-progress mark, the copies of goods,
 * category tree, journal and barcodes, then the marker file and the removal of the mark. Each copy
 * step returns nothing on success or the text to show on failure, and a failed copy does not stop
 * the ones after it. Failures in making the folder, the mark or the marker do end the run with no
 * path returned.
 */
#include "backup/backup_command.h"

#include "backup/backup_copy.h"
#include "store/clock.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "store/storage.h"

#include <QDir>
#include <QStringList>

namespace backup {

namespace {

const QString BaseNotSaved = QStringLiteral("Ошибка при создании резервной копии базы товаров");
const QString ListNotSaved = QStringLiteral("Ошибка при создании резервной копии базы списка");
const QString SaleNotSaved = QStringLiteral("Ошибка при создании резервной копии базы продаж");
const QString NotMade = QStringLiteral("Произошла ошибка создания резервной копии");

} // namespace

std::optional<QString> Save_base_back(const QString& dataDir, const QString& backupDir)
{
    if (copyRecords(inFolder(dataDir, goodsfile::FileName), inFolder(backupDir, goodsfile::FileName),
                    goodsfile::RecordSize))
        return std::nullopt;
    return BaseNotSaved;
}

std::optional<QString> Save_list_back(const categoryfile::Forest& tree, const QString& backupDir)
{
    // The tree is written out from the forest in memory, not copied from the file in the data
    // folder.
    if (categoryfile::write(inFolder(backupDir, categoryfile::FileName), tree))
        return std::nullopt;
    return ListNotSaved;
}

std::optional<QString> Save_sale_back(const QString& dataDir, const QString& backupDir)
{
    if (copyRecords(inFolder(dataDir, salesjournal::FileName), inFolder(backupDir, salesjournal::FileName),
                    salesjournal::RecordSize))
        return std::nullopt;
    return SaleNotSaved;
}

std::optional<QString> Save_extra_back(const QString& dataDir, const QString& backupDir)
{
    QStringList failed;
    // A file that is absent from the data folder is skipped without counting as a failure.
    // Failures of several files come back as one text, a line for each.
    for (const RecordFile& extra : extraFiles())
        if (filekind::isRegular(inFolder(dataDir, extra.name)) &&
            !copyRecords(inFolder(dataDir, extra.name), inFolder(backupDir, extra.name), extra.recordSize))
            failed << extra.notSaved;
    if (failed.isEmpty())
        return std::nullopt;
    return failed.join(u'\n');
}

std::optional<QString> backUp(const Storage& storage, const QString& dataDir,
                              const categoryfile::Forest& tree, const Clock& clock, const Say& say)
{
    // Date and time come from a single reading, so they can't fall on different sides of midnight.
    const QDateTime start = clock.now();
    const auto made = makeFolder(dataDir, folderName(dateText(start), timeText(start)));
    if (!made) {
        // Every copy would fail; none is tried, as a link in the folder's place may lead anywhere.
        for (const QString& failure : {BaseNotSaved, ListNotSaved, SaleNotSaved, NotMade})
            say(failure);
        return std::nullopt;
    }
    const QString& backupDir = *made;
    // Set before the first copy, so a run that breaks off partway leaves its folder marked as
    // unfinished.
    if (!markInProgress(backupDir)) {
        say(NotMade);
        return std::nullopt;
    }

    // Each failure is said before the next copy starts.
    const auto sayFailure = [&](const std::optional<QString>& failure) {
        if (failure)
            say(*failure);
    };
    sayFailure(storage.backUpGoods(backupDir));
    sayFailure(Save_list_back(tree, backupDir));
    sayFailure(storage.backUpJournal(backupDir));
    sayFailure(storage.backUpBarcodes(backupDir));

    // Read again after the copies: the marker holds the time the backup ended, while the folder
    // name holds the time it began.
    const QDateTime end = clock.now();
    // The order matters: if the marker can't be written, the second call is not made and the
    // folder keeps its in-progress mark.
    if (!writeMarker(inFolder(backupDir, MarkerFile),
                     Marker{backupDir, dateText(end) + u' ' + timeText(end)}) ||
        !unmarkInProgress(backupDir)) {
        say(NotMade);
        return std::nullopt;
    }
    say(QStringLiteral("Резервная копия успешно создана в каталоге: ") + backupDir);
    return backupDir;
}

} // namespace backup
