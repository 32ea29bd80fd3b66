#include "files/file_storage.h"

#include "backup/backup_command.h"
#include "backup/backup_copy.h"
#include "backup/kept_links.h"
#include "backup/restore_command.h"
#include "backup/restore_guard.h"
#include "backup/restore_intent.h"
#include "barcodes/barcode_file.h"
#include "import/import_intent.h"
#include "sales/receipt_number.h"
#include "sales/sale_intent.h"
#include "stock/movement_log.h"
#include "stock/receiving_file.h"
#include "stock/record_file.h"
#include "stock/stock_intent.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/file_copy.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/goods_preread.h"
#include "store/goods_put_back.h"
#include "store/sales_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct LineFailure
{
    QString text;
};

QString readError(const QString& fileName)
{
    return QStringLiteral("Ошибка ввода-вывода: не удалось прочитать файл %1").arg(fileName);
}

// The record at a position of a file of fixed-size records as it is now; nothing when the file does
// not hold it whole. A read that fails passes on as the text of the failure.
std::optional<QByteArray> recordAt(const QString& path, qint64 position, int recordSize)
{
    QFile file(path);
    // A file that cannot be opened holds no record, and the write that follows fails in its turn.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(position))
        return std::nullopt;
    auto record = fileio::read(file, recordSize);
    if (!record)
        throw LineFailure{readError(QFileInfo(path).fileName())};
    if (record->size() != recordSize)
        return std::nullopt;
    return record;
}

qint64 journalLength(const QString& dataDir)
{
    const QFileInfo journal(dataDir + u'/' + salesjournal::FileName);
    return journal.exists() ? journal.size() : -1;
}

// What a record holds of an item, as it reads back: the cuts to the field widths make no difference.
GoodsItem asStored(const GoodsItem& item)
{
    return goodsfile::decodeRecord(goodsfile::encodeRecord(item, 0).constData());
}

} // namespace

FileStorage::FileStorage(QString dataDir) : m_dataDir(std::move(dataDir)) {}

FileStorage::~FileStorage() = default;

std::unique_ptr<Storage> fileStorage(const QString& dataDir)
{
    return std::make_unique<FileStorage>(dataDir);
}

// The goods read as a restore staged them are the goods in place only until the next change.
void FileStorage::forgetPlacedGoods()
{
    m_placedGoods.reset();
}

bool FileStorage::loadGoods(AppState& state)
{
    if (const auto preread = std::exchange(m_placedGoods, nullptr);
        preread && goodsfile::OpenRead(m_dataDir, state, *preread))
        return true;
    return goodsfile::Open(m_dataDir, state);
}

void FileStorage::beginLoadingGoods(AppState& state, const std::function<void(bool)>& loaded)
{
    goodsfile::beginOpen(m_dataDir, state, loaded);
}

bool FileStorage::appendGoods(AppState& state)
{
    forgetPlacedGoods();
    return goodsfile::Save(m_dataDir, state);
}

// One program works on the folder, so the record holds what was last read of it: no conflict is
// looked for, which would cost a read before every rewrite.
void FileStorage::rewriteGoods(AppState& state, qint32 code, const GoodsItem&)
{
    forgetPlacedGoods();
    state.EditCode = code;
    goodsfile::Reg(m_dataDir, state);
}

namespace {

class FileGoodsRewrite : public Storage::GoodsRewrite
{
public:
    FileGoodsRewrite(const QString& dataDir, AppState& state) : m_state(state), m_writer(dataDir, state) {}
    // A record that failed was put back in the file by the write itself.
    void rewrite(qint32 code, const GoodsItem& asRead) override
    {
        try {
            m_writer.write(code);
        } catch (const SkladixError&) {
            m_state.item(code) = asRead;
            throw;
        }
    }
    void finish() override { m_writer.finish(); }

private:
    AppState& m_state;
    goodsfile::RecordWriter m_writer;
};

} // namespace

std::unique_ptr<Storage::GoodsRewrite> FileStorage::rewriteGoodsBatch(AppState& state)
{
    forgetPlacedGoods();
    return std::make_unique<FileGoodsRewrite>(m_dataDir, state);
}

// One line: the intent on disk, the receipt's number (with its first line), the stock lowered and
// rewritten, the journal record appended, the intent removed. When a write fails, the files go back
// as they were before the line, and so does the stock in memory.
void FileStorage::sellLine(AppState& state, const SaleLine& line, qint64 receipt)
{
    GoodsItem& item = state.item(line.code);
    const auto stored = recordAt(m_dataDir + u'/' + goodsfile::FileName,
                                 qint64(line.code - 1) * goodsfile::RecordSize, goodsfile::RecordSize);
    // The record is read for its stored count anyway; it must still hold the stock the sale was made of.
    GoodsItem asRead = item;
    asRead.Qty = line.stockRead;
    if (stored && goodsfile::decodeRecord(stored->constData()).Qty != asStored(asRead).Qty)
        throw LineFailure{QStringLiteral("товар «%1» в файле %2 изменён другой программой; перезапустите "
                                         "программу, чтобы увидеть его остаток")
                              .arg(item.Name, goodsfile::FileName)};
    const qint64 journalBefore = journalLength(m_dataDir);
    const saleintent::Intent intent{line.code,
                                    line.stockRead,
                                    line.stockAfter,
                                    journalBefore,
                                    stored ? goodsfile::storedCount(stored->constData()) : 0,
                                    recordfile::length(movementlog::path(m_dataDir)),
                                    receipt};
    Movement movement = line.movement;
    if (movement.document.isEmpty())
        movement.document = QString::number(qMax<qint64>(journalBefore, 0) / salesjournal::RecordSize + 1);
    if (!saleintent::write(m_dataDir, intent))
        throw LineFailure{
            QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1").arg(saleintent::FileName)};

    const QString before = item.Qty;
    item.Qty = line.stockAfter;
    state.EditCode = line.code;
    try {
        if (receipt > 0 && !receiptnumber::setLast(m_dataDir, receipt))
            throw SkladixError(QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1")
                                   .arg(receiptnumber::FileName));
        goodsfile::Reg(m_dataDir, state);
        // The journal's record last: a whole one is what says the line was sold.
        recordfile::append(movementlog::path(m_dataDir), movementlog::RecordSize,
                           movementlog::encodeRecord(movement));
        salesjournal::AppendSale(m_dataDir, line.record);
    } catch (const SkladixError& e) {
        item.Qty = before;
        if (saleintent::takeBack(m_dataDir, intent))
            throw LineFailure{e.text()};
        m_saleUnsettled = true;
        throw LineFailure{e.text() +
                          QStringLiteral("; строку не удалось отменить в файлах, её продажа будет "
                                         "завершена или отменена при следующем запуске программы")};
    }
    // The line is sold. An intent left behind is settled as sold at the next start.
    saleintent::remove(m_dataDir);
}

Storage::Sold FileStorage::sell(AppState& state, const std::vector<SaleLine>& lines)
{
    forgetPlacedGoods();
    // A line left to take back is settled only at start-up, where the goods are read again from the
    // files it put right; one whose removal failed after it was sold goes now.
    if (m_saleUnsettled || (saleintent::pending(m_dataDir) && !saleintent::clearSold(m_dataDir)))
        throw SkladixError(
            QStringLiteral("Прерванная продажа не завершена (файл %1): перезапустите программу")
                .arg(saleintent::FileName));
    if (const auto blocked = stockBlocked())
        throw SkladixError(*blocked);
    const auto lastReceipt = receiptnumber::last(m_dataDir);
    if (!lastReceipt)
        throw SkladixError(QStringLiteral("Продажа невозможна: файл %1 не содержит номера последнего чека. "
                                          "Исправьте или удалите его")
                               .arg(receiptnumber::FileName));
    Sold sold;
    try {
        // The receipt takes its number with its first line.
        for (; sold.lines < lines.size(); ++sold.lines) {
            sellLine(state, lines[sold.lines], sold.lines == 0 ? *lastReceipt + 1 : 0);
            sold.receipt = *lastReceipt + 1;
        }
    } catch (const LineFailure& failure) {
        sold.failure = failure.text;
    }
    return sold;
}

std::optional<QByteArray> FileStorage::readJournal() const
{
    return salesjournal::readRecords(m_dataDir);
}

void FileStorage::strikeOutSale(qint32 position, const SaleRecord& asRead)
{
    const QString journal = m_dataDir + u'/' + salesjournal::FileName;
    std::optional<QByteArray> stored;
    try {
        if (position >= 0)
            stored = recordAt(journal, qint64(position) * salesjournal::RecordSize, salesjournal::RecordSize);
    } catch (const LineFailure& failure) {
        throw SkladixError(failure.text);
    }
    // A record the file does not hold is left to the rewrite, which says so.
    if (stored && salesjournal::decodeRecord(stored->constData()) != asRead)
        throw SkladixError(QStringLiteral("Продажа не вычеркнута: запись в файле %1 изменена другой "
                                          "программой. Постройте отчёт заново")
                               .arg(salesjournal::FileName));
    SaleRecord record = asRead;
    record.SaleDate = salesjournal::strikeOutMark(record.SaleDate);
    salesjournal::regsale(m_dataDir, position, record);
}

Storage::TreeRead FileStorage::readTree() const
{
    const QString path = m_dataDir + u'/' + categoryfile::FileName;
    auto read = categoryfile::read(path);
    return {std::move(read), filekind::of(path) == filekind::Kind::Missing};
}

bool FileStorage::treeStored() const
{
    return filekind::isRegular(m_dataDir + u'/' + categoryfile::FileName);
}

bool FileStorage::saveTree(const categoryfile::Forest& tree)
{
    return categoryfile::write(m_dataDir + u'/' + categoryfile::FileName, tree);
}

std::optional<QString> FileStorage::keepUnreadTree(const QString& stamp)
{
    const QString path = m_dataDir + u'/' + categoryfile::FileName;
    const QString copy = filecopy::damagedPath(path, stamp);
    if (!filecopy::copyWhole(path, copy))
        return std::nullopt;
    return copy;
}

std::optional<QString> FileStorage::backUpGoods(const QString& backupDir) const
{
    return backup::Save_base_back(m_dataDir, backupDir);
}

std::optional<QString> FileStorage::backUpJournal(const QString& backupDir) const
{
    const auto journal = backup::Save_sale_back(m_dataDir, backupDir);
    const auto extra = backup::Save_extra_back(m_dataDir, backupDir);
    if (journal && extra)
        return *journal + u'\n' + *extra;
    return journal ? journal : extra;
}

std::optional<QString> FileStorage::restoreBlocked() const
{
    // A sale or a restore left unsettled would be settled by the next start over the restored files.
    if (saleintent::pending(m_dataDir))
        return QStringLiteral(
            "Восстановление отменено: прерванная продажа ещё не завершена. Она будет "
            "завершена при следующем запуске программы, после него повторите восстановление");
    if (restoreintent::pending(m_dataDir))
        return QStringLiteral(
            "Восстановление отменено: прерванное восстановление ещё не завершено. Оно будет "
            "завершено при следующем запуске программы, после него повторите восстановление");
    if (importintent::pending(m_dataDir))
        return QStringLiteral(
            "Восстановление отменено: прерванный импорт товаров ещё не завершён. Он будет "
            "завершён при следующем запуске программы, после него повторите восстановление");
    if (stockintent::pending(m_dataDir))
        return QStringLiteral(
            "Восстановление отменено: прерванное изменение остатков ещё не завершено. Оно будет "
            "завершено при следующем запуске программы, после него повторите восстановление");
    return std::nullopt;
}

std::optional<QString> FileStorage::keepForRestore(const QString& dateText, const QString& timeText) const
{
    return backup::saveCurrentData(m_dataDir, dateText, timeText);
}

bool FileStorage::isStoredData(const QString& backupDir) const
{
    return backup::sameFolder(backupDir, m_dataDir);
}

std::optional<QString> FileStorage::stageGoods(const QString& backupDir)
{
    m_stagedGoods.reset();
    // The goods are read as they are staged, beside the staging of the other files.
    const QString source = backup::inFolder(backupDir, goodsfile::FileName);
    std::unique_ptr<GoodsPreread> preread;
    if (filekind::isRegular(source))
        preread = std::make_unique<GoodsPreread>(source,
                                                 qsizetype(QFileInfo(source).size() / goodsfile::RecordSize));
    auto failure = backup::Open_base_back(backupDir, m_dataDir, [&](const QByteArray& batch) {
        if (preread)
            preread->copied(batch.constData(), batch.size());
    });
    if (preread)
        preread->copyEnded(!failure);
    if (failure)
        return failure;
    m_stagedGoods = std::move(preread);
    return std::nullopt;
}

void FileStorage::stageTree(const categoryfile::Forest& tree)
{
    if (filekind::isRegularOrMissing(m_dataDir + u'/' + categoryfile::FileName))
        categoryfile::write(restoreintent::stagedPath(m_dataDir, categoryfile::FileName), tree);
}

std::optional<QString> FileStorage::stageJournal(const QString& backupDir)
{
    backup::Open_extra_back(backupDir, m_dataDir);
    return backup::Open_sale_back(backupDir, m_dataDir);
}

void FileStorage::dropStaged()
{
    m_stagedGoods.reset();
    restoreintent::removeStaleStaging(m_dataDir);
}

std::optional<QString> FileStorage::replaceByStaged(const RestoreFrom& from)
{
    restoreintent::Intent intent{from.backupDir, from.keptDir, from.stamp, {}};
    std::vector<QString> replaced;
    for (const QString& name : restoreintent::dataFiles()) {
        const QString staged = restoreintent::stagedPath(m_dataDir, name);
        if (filekind::isRegular(staged)) {
            intent.staged.push_back({name, QFileInfo(staged).size()});
            replaced.push_back(name);
        }
    }
    const QString failed = QStringLiteral("Ошибка при восстановлении с резервной копии: ");
    // The staged goods stand for those in place only once every staged file is.
    auto preread = std::exchange(m_stagedGoods, nullptr);
    m_placedGoods.reset();
    // Nothing replaced: the kept copy, which may share the data files, goes too (marked, it would at
    // the next start).
    const auto unchanged = [&](const QString& why) {
        restoreintent::removeStaleStaging(m_dataDir);
        if (filekind::isOwnFolder(from.keptDir))
            QDir(from.keptDir).removeRecursively();
        return failed + why + QStringLiteral(". Текущая база не изменена");
    };
    // A data file the restore leaves in use must not be shared by the kept copy past the commit.
    if (!keptlinks::detach(m_dataDir, from.keptDir, replaced))
        return unchanged(QStringLiteral("не удалось сохранить текущую базу в каталог %1")
                             .arg(QDir::toNativeSeparators(from.keptDir)));
    if (!restoreintent::write(m_dataDir, intent))
        return unchanged(QStringLiteral("не удалось записать файл %1").arg(restoreintent::FileName));
    m_restoreIntentWritten = true;
    if (restoreintent::complete(m_dataDir, intent)) {
        // Should the kept copy stay marked, the intent stays too: the next start releases it first.
        m_restoreIntentWritten = restoreintent::releaseKept(from.keptDir);
        m_placedGoods = std::move(preread);
        return std::nullopt;
    }
    m_restoreIntentWritten = false;
    const QString kept = QDir::toNativeSeparators(from.keptDir);
    return restoreintent::takeBack(m_dataDir, intent)
               ? failed +
                     QStringLiteral("не удалось заменить файлы базы данных. Текущая база возвращена "
                                    "из каталога ") +
                     kept
               : failed + QStringLiteral("не удалось ни заменить файлы базы данных, ни вернуть текущую базу "
                                         "из каталога %1. Это будет сделано при следующем запуске программы")
                              .arg(kept);
}

void FileStorage::finishRestore()
{
    forgetPlacedGoods();
    if (m_restoreIntentWritten && restoreintent::remove(m_dataDir))
        m_restoreIntentWritten = false;
}

std::optional<QString> FileStorage::loadBarcodes()
{
    auto read = barcodefile::read(m_dataDir + u'/' + barcodefile::FileName);
    m_barcodes = std::move(read.index);
    m_barcodesUnread = read.status == barcodefile::Read::Status::Damaged;
    if (!m_barcodesUnread)
        return std::nullopt;
    return QStringLiteral("Ошибка при загрузке штрихкодов: файл %1 повреждён или не прочитан полностью")
        .arg(barcodefile::FileName);
}

std::optional<qint32> FileStorage::barcodeOwner(const QString& barcode) const
{
    return m_barcodes.owner(barcode);
}

std::vector<QString> FileStorage::barcodesOf(qint32 code) const
{
    return m_barcodes.of(code);
}

void FileStorage::storeBarcodes(const BarcodeIndex& changed)
{
    if (m_barcodesUnread)
        throw SkladixError(QStringLiteral("Штрихкоды не изменены: файл %1 повреждён и не был прочитан")
                               .arg(barcodefile::FileName));
    if (!barcodefile::write(m_dataDir + u'/' + barcodefile::FileName, changed))
        throw SkladixError(
            QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1").arg(barcodefile::FileName));
    m_barcodes = changed;
}

void FileStorage::attachBarcode(qint32 code, const QString& barcode)
{
    BarcodeIndex changed = m_barcodes;
    if (changed.attach(code, barcode))
        storeBarcodes(changed);
}

void FileStorage::detachBarcode(const QString& barcode)
{
    BarcodeIndex changed = m_barcodes;
    if (changed.detach(barcode))
        storeBarcodes(changed);
}

std::optional<QString> FileStorage::backUpBarcodes(const QString& backupDir) const
{
    const QString source = m_dataDir + u'/' + barcodefile::FileName;
    const QString copy = backup::inFolder(backupDir, barcodefile::FileName);
    // A folder of the same second used again keeps no copy of barcodes that are gone since.
    if (filekind::of(source) == filekind::Kind::Missing &&
        (!filekind::isRegular(copy) || fileio::remove(copy)))
        return std::nullopt;
    if (!m_barcodesUnread && filekind::isRegular(source) && barcodefile::write(copy, m_barcodes))
        return std::nullopt;
    return QStringLiteral("Ошибка при создании резервной копии штрихкодов");
}

std::optional<QString> FileStorage::stageBarcodes(const QString& backupDir)
{
    const QString source = backup::inFolder(backupDir, barcodefile::FileName);
    if (filekind::of(source) == filekind::Kind::Missing)
        return std::nullopt;
    const auto read = barcodefile::read(source);
    if (read.status == barcodefile::Read::Status::Read &&
        filekind::isRegularOrMissing(m_dataDir + u'/' + barcodefile::FileName) &&
        barcodefile::write(restoreintent::stagedPath(m_dataDir, barcodefile::FileName), read.index))
        return std::nullopt;
    return QStringLiteral("Ошибка при восстановлении с резервной копии штрихкодов");
}

std::optional<QString> FileStorage::stockBlocked()
{
    if (m_importUnsettled || importintent::pending(m_dataDir))
        return QStringLiteral("Прерванный импорт товаров не завершён (файл %1): перезапустите программу")
            .arg(importintent::FileName);
    // A change that took effect and only lost its intent's removal is cleared now; any other waits
    // for the start-up, which reads the goods again from the files it put right.
    if (!m_stockUnsettled && stockintent::pending(m_dataDir)) {
        const auto bytes = fileio::readStart(m_dataDir + u'/' + stockintent::FileName, 64 * 1024 * 1024);
        const auto intent = bytes ? stockintent::decode(*bytes) : std::nullopt;
        if (intent && stockintent::done(m_dataDir, *intent) && stockintent::remove(m_dataDir))
            return std::nullopt;
    }
    if (m_stockUnsettled || stockintent::pending(m_dataDir))
        return QStringLiteral("Прерванное изменение остатков не завершено (файл %1): перезапустите программу")
            .arg(stockintent::FileName);
    return std::nullopt;
}

void FileStorage::changeStock(AppState& state, const StockChange& change)
{
    forgetPlacedGoods();
    goodsputback::Guard putBack(state, change.codes, change.asRead, false);
    if (m_saleUnsettled || saleintent::pending(m_dataDir))
        throw SkladixError(
            QStringLiteral("Прерванная продажа не завершена (файл %1): перезапустите программу")
                .arg(saleintent::FileName));
    if (const auto blocked = stockBlocked())
        throw SkladixError(*blocked);
    const QString journal = m_dataDir + u'/' + salesjournal::FileName;
    const QString receiving = receivingfile::path(m_dataDir);
    const QString log = movementlog::path(m_dataDir);
    stockintent::Intent intent{recordfile::length(log),
                               qint32(change.movements.size()),
                               change.journal.empty() ? stockintent::Untouched : recordfile::length(journal),
                               change.receiving.empty() ? stockintent::Untouched
                                                        : recordfile::length(receiving),
                               {}};
    try {
        for (const qint32 code : change.codes) {
            const auto stored = recordAt(m_dataDir + u'/' + goodsfile::FileName,
                                         qint64(code - 1) * goodsfile::RecordSize, goodsfile::RecordSize);
            intent.goods.push_back({code, stored.value_or(QByteArray())});
        }
    } catch (const LineFailure& failure) {
        throw SkladixError(failure.text);
    }
    if (!stockintent::write(m_dataDir, intent))
        throw SkladixError(
            QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1").arg(stockintent::FileName));
    try {
        goodsfile::RecordWriter writer(m_dataDir, state);
        for (const qint32 code : change.codes)
            writer.write(code);
        writer.finish();
        QByteArray records;
        for (const SaleRecord& record : change.journal)
            records += salesjournal::encodeRecord(record);
        if (!records.isEmpty())
            recordfile::append(journal, salesjournal::RecordSize, records);
        if (!change.receiving.empty())
            recordfile::append(receiving, receivingfile::RecordSize, receivingfile::encode(change.receiving));
        // The log last: its movements whole are what says the document took effect.
        recordfile::append(log, movementlog::RecordSize, movementlog::encode(change.movements));
    } catch (const SkladixError& e) {
        if (stockintent::takeBack(m_dataDir, intent))
            throw;
        m_stockUnsettled = true;
        throw SkladixError(e.text() +
                           QStringLiteral("; изменение не удалось отменить в файлах, оно будет завершено или "
                                          "отменено при следующем запуске программы"));
    }
    // Done. An intent whose removal failed is cleared by the next change or the next start.
    putBack.done();
    stockintent::remove(m_dataDir);
}

std::optional<std::vector<Movement>> FileStorage::readMovements() const
{
    const auto bytes = recordfile::read(movementlog::path(m_dataDir), movementlog::RecordSize);
    if (!bytes)
        return std::nullopt;
    return movementlog::decodeAll(*bytes);
}

std::optional<std::vector<ReceivingLine>> FileStorage::readReceivings() const
{
    const auto bytes = recordfile::read(receivingfile::path(m_dataDir), receivingfile::RecordSize);
    if (!bytes)
        return std::nullopt;
    return receivingfile::decodeAll(*bytes);
}

// The whole goods file is built anew and put in place by one rename, which is the moment the import
// takes effect; its movements go to the log before, behind Import.intent.
void FileStorage::importGoods(AppState& state, const GoodsImport& goods)
{
    forgetPlacedGoods();
    const QString failed = QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1");
    goodsputback::Guard putBack(state, goods.codes, goods.asRead, true);
    if (state.goodsFileUnloaded)
        throw SkladixError(failed.arg(goodsfile::FileName));
    if (m_saleUnsettled || saleintent::pending(m_dataDir))
        throw SkladixError(
            QStringLiteral("Прерванная продажа не завершена (файл %1): перезапустите программу")
                .arg(saleintent::FileName));
    if (const auto blocked = stockBlocked())
        throw SkladixError(*blocked);

    QByteArray records;
    records.reserve(qsizetype(state.GoodsCount - 1) * goodsfile::RecordSize);
    for (qint32 code = 1; code < state.GoodsCount; ++code)
        records += goodsfile::encodeRecord(state.GoodsTable[size_t(code)], state.GoodsCount);
    const QString goodsPath = m_dataDir + u'/' + goodsfile::FileName;
    if (goods.movements.empty()) {
        if (!fileio::replace(goodsPath, records))
            throw SkladixError(failed.arg(goodsfile::FileName));
        putBack.done();
        return;
    }

    const QString log = movementlog::path(m_dataDir);
    const importintent::Intent intent{recordfile::length(log), records.size(), importintent::hash(records)};
    if (!importintent::write(m_dataDir, intent))
        throw SkladixError(failed.arg(importintent::FileName));
    try {
        recordfile::append(log, movementlog::RecordSize, movementlog::encode(goods.movements));
    } catch (const SkladixError&) {
        importintent::remove(m_dataDir);
        throw;
    }
    if (!fileio::replace(goodsPath, records)) {
        if (importintent::takeBack(m_dataDir, intent))
            throw SkladixError(failed.arg(goodsfile::FileName));
        m_importUnsettled = true;
        throw SkladixError(failed.arg(goodsfile::FileName) +
                           QStringLiteral("; импорт не удалось отменить в файлах, он будет отменён при "
                                          "следующем запуске программы"));
    }
    // Done. An intent whose removal failed is settled as done by the next start.
    putBack.done();
    if (!importintent::remove(m_dataDir))
        m_importUnsettled = true;
}
