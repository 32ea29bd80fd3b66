/*
 * Brings the goods, categories and sales of a backup back into use. begin returns a Restore only
 * after the backup has been checked and the current data saved; copyBack then does the replacing,
 * and doneMessage names the state restored and the folder holding the former data. clearState
 * separately empties what the program holds in memory.
 */
#include "backup/restore_command.h"

#include "backup/backup_copy.h"
#include "backup/restore_guard.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QDir>
#include <QFileInfo>

namespace backup {

// An empty result means success and a text is the failure to show. Open_list_back is the other way
// round: its value is the list it read.
std::optional<QString> Open_base_back(const QString& backupDir, const QString& dataDir)
{
    if (copyRecords(inFolder(backupDir, goodsfile::FileName), inFolder(dataDir, goodsfile::FileName),
                    goodsfile::RecordSize))
        return std::nullopt;
    return QStringLiteral("Ошибка при восстановлении с резервной копии базы товаров");
}

std::optional<categoryfile::ReadResult> Open_list_back(const QString& backupDir)
{
    return categoryfile::read(inFolder(backupDir, categoryfile::FileName));
}

std::optional<QString> Open_sale_back(const QString& backupDir, const QString& dataDir)
{
    if (copyRecords(inFolder(backupDir, salesjournal::FileName), inFolder(dataDir, salesjournal::FileName),
                    salesjournal::RecordSize))
        return std::nullopt;
    return QStringLiteral("Ошибка при восстановлении с резервной копии базы продаж");
}

Restore::Restore(QString dataDir, QString backupDir, QString stamp, QString keptIn)
    : m_dataDir(std::move(dataDir)), m_backupDir(std::move(backupDir)), m_stamp(std::move(stamp)),
      m_keptIn(std::move(keptIn))
{
}

std::optional<Restore> Restore::begin(const QString& dataDir, const QString& markerPath, const Clock& clock,
                                      const Say& say)
{
    const auto marker = readMarker(markerPath);
    if (!marker)
        return std::nullopt;
    // The backup is looked for where the marker file lies, not under the folder name written in
    // it, so a moved backup is still found.
    const QString backupDir = QFileInfo(markerPath).absolutePath();
    // Nothing is replaced by a backup that would lose data, nor before the current data are kept.
    if (const auto problem = problemOf(backupDir)) {
        say(*problem);
        return std::nullopt;
    }
    // The clock is read once, so the date and the time cannot fall on different sides of midnight.
    const QDateTime now = clock.now();
    const auto keptIn = saveCurrentData(dataDir, dateText(now), timeText(now));
    if (!keptIn) {
        say(QStringLiteral("Восстановление отменено: не удалось сохранить текущую базу "
                           "в резервную копию"));
        return std::nullopt;
    }
    return Restore(dataDir, backupDir, marker->stamp, *keptIn);
}

void Restore::clearState(AppState& s)
{
    s.clearGoods();
    s.Receipt.clear();
    s.SaleRows.reset();
}

void Restore::copyBack(const Say& say, const TreeRead& treeRead) const
{
    // When the backup is the data folder itself, no file is copied and treeRead is not called.
    if (sameFolder(m_backupDir, m_dataDir))
        return;
    // The three parts are independent: a failure is reported and the next part is still tried.
    if (const auto failure = Open_base_back(m_backupDir, m_dataDir))
        say(*failure);
    if (const auto tree = Open_list_back(m_backupDir))
        treeRead(*tree);
    if (const auto failure = Open_sale_back(m_backupDir, m_dataDir))
        say(*failure);
}

QString Restore::doneMessage() const
{
    return QStringLiteral("База данных успешно восстановлена состоянием на ") + m_stamp +
           QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: ") +
           QDir::toNativeSeparators(m_keptIn);
}

} // namespace backup
