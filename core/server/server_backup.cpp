// ServerStorage's backups, its restore and its whole-shop reads and replacements.

#include "backup/backup_copy.h"
#include "barcodes/barcode_file.h"
#include "server/server_replace.h"
#include "server/server_storage.h"
#include "stock/movement_log.h"
#include "stock/receiving_file.h"
#include "stock/record_file.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "store/work_progress.h"

#include <QDir>

using backup::inFolder;

namespace {

// Written as a copy of the files writes its target: in place of a regular file or where there is
// none, counted to the work in hand.
bool writeRecords(const QString& path, const QByteArray& records)
{
    return filekind::isRegularOrMissing(path) && fileio::replace(path, records) &&
           work::advance(records.size());
}

// A record file the shop has none of is not written, and a copy of it that a backup folder of the
// same second holds goes.
bool writeExtra(const QString& path, const QByteArray& records)
{
    if (!records.isEmpty())
        return writeRecords(path, records);
    return !filekind::isRegular(path) || fileio::remove(path);
}

bool writeBarcodes(const QString& path, const BarcodeIndex& barcodes)
{
    if (barcodes.empty())
        return !filekind::isRegular(path) || fileio::remove(path);
    return filekind::isRegularOrMissing(path) && barcodefile::write(path, barcodes);
}

std::optional<QByteArray> stagedRecords(const QString& path, int recordSize)
{
    if (!filekind::isRegular(path))
        return std::nullopt;
    auto records = recordfile::read(path, recordSize);
    if (records && !work::advance(records->size()))
        return std::nullopt;
    return records;
}

} // namespace

ShopData ServerStorage::readShop() const
{
    return serverreplace::read(m_db);
}

void ServerStorage::replaceShop(const ShopData& shop)
{
    serverreplace::replace(m_db, shop);
}

void ServerStorage::loadShop(const ShopData& shop)
{
    serverreplace::replace(m_db, shop, ShopData::All, true);
}

bool ServerStorage::isEmpty() const
{
    return serverreplace::isEmpty(m_db);
}

void ServerStorage::setBackupFolder(const QString& dataDir)
{
    m_backupFolder = dataDir;
}

// The backup takes the goods first: the whole shop is read then, as of one moment, and the journal's
// and the barcodes' copies are made from the same reading.
std::optional<QString> ServerStorage::backUpGoods(const QString& backupDir) const
{
    m_backupRead.reset();
    try {
        m_backupRead = readShop();
    } catch (const SkladixError&) {
        return QStringLiteral("Ошибка при создании резервной копии базы товаров");
    }
    m_backupReadFor = backupDir;
    if (writeRecords(inFolder(backupDir, goodsfile::FileName), m_backupRead->goods))
        return std::nullopt;
    return QStringLiteral("Ошибка при создании резервной копии базы товаров");
}

const ShopData* ServerStorage::backupRead(const QString& backupDir) const
{
    if (!m_backupRead || m_backupReadFor != backupDir) {
        try {
            m_backupRead = readShop();
            m_backupReadFor = backupDir;
        } catch (const SkladixError&) {
            m_backupRead.reset();
            return nullptr;
        }
    }
    return &*m_backupRead;
}

std::optional<QString> ServerStorage::backUpJournal(const QString& backupDir) const
{
    const ShopData* shop = backupRead(backupDir);
    QStringList failed;
    if (!shop || !writeRecords(inFolder(backupDir, salesjournal::FileName), shop->journal))
        failed << QStringLiteral("Ошибка при создании резервной копии базы продаж");
    for (const backup::RecordFile& extra : backup::extraFiles()) {
        const bool moves = extra.name == movementlog::FileName;
        const QByteArray records = !shop   ? QByteArray()
                                   : moves ? movementlog::encode(shop->movements)
                                           : receivingfile::encode(shop->receivings);
        if (!shop || !writeExtra(inFolder(backupDir, extra.name), records))
            failed << extra.notSaved;
    }
    if (failed.isEmpty())
        return std::nullopt;
    return failed.join(u'\n');
}

std::optional<QString> ServerStorage::backUpBarcodes(const QString& backupDir) const
{
    const ShopData* shop = backupRead(backupDir);
    const bool written = shop && writeBarcodes(inFolder(backupDir, barcodefile::FileName), shop->barcodes);
    m_backupRead.reset();
    if (written)
        return std::nullopt;
    return QStringLiteral("Ошибка при создании резервной копии штрихкодов");
}

// A restore works in one transaction, which nothing interrupted can be left of.
std::optional<QString> ServerStorage::restoreBlocked() const
{
    return std::nullopt;
}

// As the file program keeps the files a restore replaces: a new backup folder in the data folder's
// Back_UP, with its marker.
std::optional<QString> ServerStorage::keepForRestore(const QString& dateText, const QString& timeText) const
{
    if (m_backupFolder.isEmpty())
        return std::nullopt;
    ShopData shop;
    try {
        shop = readShop();
    } catch (const SkladixError&) {
        return std::nullopt;
    }
    const auto made = backup::makeFolder(m_backupFolder, backup::folderName(dateText, timeText), true);
    if (!made)
        return std::nullopt;
    const QString& folder = *made;
    if (!backup::markInProgress(folder)) {
        QDir(folder).removeRecursively();
        return std::nullopt;
    }
    const bool copied =
        writeRecords(inFolder(folder, goodsfile::FileName), shop.goods) &&
        writeRecords(inFolder(folder, salesjournal::FileName), shop.journal) &&
        writeExtra(inFolder(folder, movementlog::FileName), movementlog::encode(shop.movements)) &&
        writeExtra(inFolder(folder, receivingfile::FileName), receivingfile::encode(shop.receivings)) &&
        (!shop.treeStored || categoryfile::write(inFolder(folder, categoryfile::FileName), shop.tree)) &&
        writeBarcodes(inFolder(folder, barcodefile::FileName), shop.barcodes);
    if (!copied ||
        !backup::writeMarker(inFolder(folder, backup::MarkerFile), {folder, dateText + u' ' + timeText}) ||
        !backup::unmarkInProgress(folder)) {
        // A folder without its marker is no usable backup.
        QDir(folder).removeRecursively();
        return std::nullopt;
    }
    return folder;
}

// No backup folder holds the server's data themselves.
bool ServerStorage::isStoredData(const QString&) const
{
    return false;
}

std::optional<QString> ServerStorage::stageGoods(const QString& backupDir)
{
    const auto records = stagedRecords(inFolder(backupDir, goodsfile::FileName), goodsfile::RecordSize);
    if (!records)
        return QStringLiteral("Ошибка при восстановлении с резервной копии базы товаров");
    m_staged.goods = *records;
    m_stagedParts |= ShopData::Goods;
    return std::nullopt;
}

void ServerStorage::stageTree(const categoryfile::Forest& tree)
{
    m_staged.tree = tree;
    m_staged.treeStored = true;
    m_stagedParts |= ShopData::Tree;
}

// A backup without a movement log or receiving documents keeps the stored ones, as with the files.
std::optional<QString> ServerStorage::stageJournal(const QString& backupDir)
{
    if (const auto moves =
            stagedRecords(inFolder(backupDir, movementlog::FileName), movementlog::RecordSize)) {
        m_staged.movements = movementlog::decodeAll(*moves);
        m_stagedParts |= ShopData::Movements;
    }
    if (const auto lines =
            stagedRecords(inFolder(backupDir, receivingfile::FileName), receivingfile::RecordSize)) {
        m_staged.receivings = receivingfile::decodeAll(*lines);
        m_stagedParts |= ShopData::Receivings;
    }
    const auto records = stagedRecords(inFolder(backupDir, salesjournal::FileName), salesjournal::RecordSize);
    if (!records)
        return QStringLiteral("Ошибка при восстановлении с резервной копии базы продаж");
    m_staged.journal = *records;
    m_stagedParts |= ShopData::Journal;
    return std::nullopt;
}

std::optional<QString> ServerStorage::stageBarcodes(const QString& backupDir)
{
    const QString source = inFolder(backupDir, barcodefile::FileName);
    if (filekind::of(source) == filekind::Kind::Missing)
        return std::nullopt;
    auto read = barcodefile::read(source);
    if (read.status != barcodefile::Read::Status::Read)
        return QStringLiteral("Ошибка при восстановлении с резервной копии штрихкодов");
    m_staged.barcodes = std::move(read.index);
    m_stagedParts |= ShopData::Barcodes;
    return std::nullopt;
}

void ServerStorage::dropStaged()
{
    m_staged = ShopData();
    m_stagedParts = 0;
}

std::optional<QString> ServerStorage::replaceByStaged(const RestoreFrom&)
{
    std::optional<QString> failure;
    try {
        if (m_stagedParts != 0)
            serverreplace::replace(m_db, m_staged, m_stagedParts);
    } catch (const SkladixError& e) {
        failure = QStringLiteral("Ошибка при восстановлении с резервной копии: ") + e.text() +
                  QStringLiteral(". Текущая база не изменена");
    }
    dropStaged();
    return failure;
}

void ServerStorage::finishRestore() {}
