#include "backup/restore_command.h"

#include "backup/backup_copy.h"
#include "backup/kept_links.h"
#include "backup/restore_guard.h"
#include "backup/restore_intent.h"
#include "store/app_state.h"
#include "store/background.h"
#include "store/clock.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "store/storage.h"
#include "store/work_progress.h"

#include <QDir>
#include <QFileInfo>

namespace backup {

namespace {

// The backup's records staged beside a target that is a regular file or missing; a target of any
// other kind is left alone.
bool stageRecords(const QString& backupDir, const QString& dataDir, const QString& fileName, int recordSize,
                  const BatchTap& copied = {})
{
    return filekind::isRegularOrMissing(inFolder(dataDir, fileName)) &&
           copyRecords(inFolder(backupDir, fileName), restoreintent::stagedPath(dataDir, fileName),
                       recordSize, {}, copied);
}

} // namespace

std::optional<QString> Open_base_back(const QString& backupDir, const QString& dataDir,
                                      const BatchTap& copied)
{
    if (stageRecords(backupDir, dataDir, goodsfile::FileName, goodsfile::RecordSize, copied))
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

void Open_extra_back(const QString& backupDir, const QString& dataDir)
{
    for (const RecordFile& extra : extraFiles())
        if (filekind::isRegular(inFolder(backupDir, extra.name)))
            stageRecords(backupDir, dataDir, extra.name, extra.recordSize);
}

Restore::Restore(Storage& storage, QString backupDir, QString stamp, QString keptIn)
    : m_storage(&storage), m_backupDir(std::move(backupDir)), m_stamp(std::move(stamp)),
      m_keptIn(std::move(keptIn))
{
}

std::optional<Restore> Restore::begin(Storage& storage, const QString& markerPath, const Clock& clock,
                                      const Say& say)
{
    const auto marker = readMarker(markerPath);
    if (!marker)
        return std::nullopt;
    const QString backupDir = QFileInfo(markerPath).absolutePath();
    if (const auto blocked = storage.restoreBlocked()) {
        say(*blocked);
        return std::nullopt;
    }
    // Nothing is replaced by a backup that would lose data, nor before the current data are kept.
    if (const auto problem = problemOf(backupDir)) {
        say(*problem);
        return std::nullopt;
    }
    const QDateTime now = clock.now();
    const auto keptIn = storage.keepForRestore(dateText(now), timeText(now));
    if (!keptIn) {
        if (work::stopped())
            return std::nullopt;
        say(QStringLiteral("Восстановление отменено: не удалось сохранить текущую базу "
                           "в резервную копию"));
        return std::nullopt;
    }
    return Restore(storage, backupDir, marker->stamp, *keptIn);
}

std::unique_ptr<Background> Restore::clearState(AppState& s)
{
    auto former = std::make_shared<std::vector<GoodsItem>>();
    former->swap(s.GoodsTable);
    s.clearGoods();
    s.Receipt.clear();
    s.SaleRows.reset();
    // A million goods take a while to let go: on a thread of their own, beside the restore's work.
    return std::make_unique<Background>([former] { std::vector<GoodsItem>().swap(*former); });
}

bool Restore::copyBack(const Say& say, const TreeRead& treeRead)
{
    Storage& storage = *m_storage;
    // The data restored over themselves: nothing is replaced, and the kept copy gets files of its own.
    if (storage.isStoredData(m_backupDir))
        return keptlinks::detach(m_backupDir, m_keptIn) && restoreintent::releaseKept(m_keptIn);
    storage.dropStaged();
    // A copy the user stopped is no failure to tell of.
    const auto sayFailure = [&](const std::optional<QString>& failure) {
        if (failure && !work::stopped())
            say(*failure);
    };
    sayFailure(storage.stageGoods(m_backupDir));
    const auto tree = Open_list_back(m_backupDir);
    if (tree)
        storage.stageTree(tree->nodes);
    sayFailure(storage.stageJournal(m_backupDir));
    sayFailure(storage.stageBarcodes(m_backupDir));
    if (work::stopped()) {
        // Stopped before anything was replaced: the stored data stay, and so does nothing of the restore.
        storage.dropStaged();
        // Marked half-made first, so that a removal cut off is finished by the next start.
        if (filekind::isOwnFolder(m_keptIn) && markInProgress(m_keptIn))
            QDir(m_keptIn).removeRecursively();
        return false;
    }
    if (const auto failure = storage.replaceByStaged({m_backupDir, m_keptIn, m_stamp})) {
        say(*failure);
        return false;
    }
    if (tree)
        treeRead(*tree);
    return true;
}

void Restore::finish()
{
    m_storage->finishRestore();
}

QString Restore::doneMessage() const
{
    return QStringLiteral("База данных успешно восстановлена состоянием на ") + m_stamp +
           QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: ") +
           QDir::toNativeSeparators(m_keptIn);
}

} // namespace backup
