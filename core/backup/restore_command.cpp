#include "backup/restore_command.h"

#include "backup/backup_copy.h"
#include "backup/restore_guard.h"
#include "backup/restore_intent.h"
#include "sales/sale_intent.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QDir>
#include <QFileInfo>

namespace backup {

namespace {

// The backup's records staged beside a target that is a regular file or missing; a target of any
// other kind is left alone.
bool stageRecords(const QString& backupDir, const QString& dataDir, const QString& fileName, int recordSize)
{
    return filekind::isRegularOrMissing(inFolder(dataDir, fileName)) &&
           copyRecords(inFolder(backupDir, fileName), restoreintent::stagedPath(dataDir, fileName),
                       recordSize);
}

} // namespace

std::optional<QString> Open_base_back(const QString& backupDir, const QString& dataDir)
{
    if (stageRecords(backupDir, dataDir, goodsfile::FileName, goodsfile::RecordSize))
        return std::nullopt;
    return QStringLiteral("Ошибка при восстановлении с резервной копии базы товаров");
}

std::optional<categoryfile::ReadResult> Open_list_back(const QString& backupDir)
{
    return categoryfile::read(inFolder(backupDir, categoryfile::FileName));
}

std::optional<QString> Open_sale_back(const QString& backupDir, const QString& dataDir)
{
    if (stageRecords(backupDir, dataDir, salesjournal::FileName, salesjournal::RecordSize))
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
    const QString backupDir = QFileInfo(markerPath).absolutePath();
    // A sale or a restore left unsettled would be settled by the next start over the restored files.
    if (saleintent::pending(dataDir)) {
        say(QStringLiteral("Восстановление отменено: прерванная продажа ещё не завершена. Она будет "
                           "завершена при следующем запуске программы, после него повторите восстановление"));
        return std::nullopt;
    }
    if (restoreintent::pending(dataDir)) {
        say(QStringLiteral("Восстановление отменено: прерванное восстановление ещё не завершено. Оно будет "
                           "завершено при следующем запуске программы, после него повторите восстановление"));
        return std::nullopt;
    }
    // Nothing is replaced by a backup that would lose data, nor before the current data are kept.
    if (const auto problem = problemOf(backupDir)) {
        say(*problem);
        return std::nullopt;
    }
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

bool Restore::copyBack(const Say& say, const TreeRead& treeRead)
{
    if (sameFolder(m_backupDir, m_dataDir))
        return true;
    restoreintent::removeStaleStaging(m_dataDir);
    if (const auto failure = Open_base_back(m_backupDir, m_dataDir))
        say(*failure);
    const auto tree = Open_list_back(m_backupDir);
    const QString list = inFolder(m_dataDir, categoryfile::FileName);
    if (tree && filekind::isRegularOrMissing(list))
        categoryfile::write(restoreintent::stagedPath(m_dataDir, categoryfile::FileName), tree->nodes);
    if (const auto failure = Open_sale_back(m_backupDir, m_dataDir))
        say(*failure);

    restoreintent::Intent intent{m_backupDir, m_keptIn, m_stamp, {}};
    for (const QString& name : restoreintent::dataFiles()) {
        const QString staged = restoreintent::stagedPath(m_dataDir, name);
        if (filekind::isRegular(staged))
            intent.staged.push_back({name, QFileInfo(staged).size()});
    }
    const QString failed = QStringLiteral("Ошибка при восстановлении с резервной копии: ");
    if (!restoreintent::write(m_dataDir, intent)) {
        restoreintent::removeStaleStaging(m_dataDir);
        say(failed + QStringLiteral("не удалось записать файл %1. Текущая база не изменена")
                         .arg(restoreintent::FileName));
        return false;
    }
    m_intentWritten = true;
    if (!restoreintent::complete(m_dataDir, intent)) {
        m_intentWritten = false;
        const QString kept = QDir::toNativeSeparators(m_keptIn);
        say(restoreintent::takeBack(m_dataDir, intent)
                ? failed +
                      QStringLiteral("не удалось заменить файлы базы данных. Текущая база возвращена "
                                     "из каталога ") +
                      kept
                : failed + QStringLiteral("не удалось ни заменить файлы базы данных, ни вернуть текущую базу "
                                          "из каталога %1. Это будет сделано при следующем запуске программы")
                               .arg(kept));
        return false;
    }
    if (tree)
        treeRead(*tree);
    return true;
}

void Restore::finish()
{
    if (m_intentWritten && restoreintent::remove(m_dataDir))
        m_intentWritten = false;
}

QString Restore::doneMessage() const
{
    return QStringLiteral("База данных успешно восстановлена состоянием на ") + m_stamp +
           QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: ") +
           QDir::toNativeSeparators(m_keptIn);
}

} // namespace backup
