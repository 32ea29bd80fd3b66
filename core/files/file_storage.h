#pragma once

#include "barcodes/barcode_index.h"
#include "store/storage.h"

#include <QString>
#include <memory>

class GoodsPreread;

// The store of a data folder: Base.db, List.db and Sale.db, written through the file module. A sale
// line and a restore change more than one file, each behind an intent on disk (Sale.intent,
// Restore.intent) that the next start finishes or takes back. One program works on a folder at a
// time (the folder lock), so a conflict is only a file changed under the program: checked where the
// stored record is read anyway (a sale, a strike-out), and taken as none elsewhere.
class FileStorage : public Storage
{
public:
    explicit FileStorage(QString dataDir);
    ~FileStorage() override;

    bool loadGoods(AppState& state) override;
    void beginLoadingGoods(AppState& state, const std::function<void(bool)>& loaded) override;
    bool appendGoods(AppState& state) override;
    void rewriteGoods(AppState& state, qint32 code, const GoodsItem& asRead) override;
    std::unique_ptr<GoodsRewrite> rewriteGoodsBatch(AppState& state) override;

    Sold sell(AppState& state, const std::vector<SaleLine>& lines) override;

    std::optional<QByteArray> readJournal() const override;
    void strikeOutSale(qint32 position, const SaleRecord& asRead) override;

    TreeRead readTree() const override;
    bool treeStored() const override;
    bool saveTree(const categoryfile::Forest& tree) override;
    std::optional<QString> keepUnreadTree(const QString& stamp) override;

    std::optional<QString> backUpGoods(const QString& backupDir) const override;
    std::optional<QString> backUpJournal(const QString& backupDir) const override;

    std::optional<QString> restoreBlocked() const override;
    std::optional<QString> keepForRestore(const QString& dateText, const QString& timeText) const override;
    bool isStoredData(const QString& backupDir) const override;
    std::optional<QString> stageGoods(const QString& backupDir) override;
    void stageTree(const categoryfile::Forest& tree) override;
    std::optional<QString> stageJournal(const QString& backupDir) override;
    void dropStaged() override;
    std::optional<QString> replaceByStaged(const RestoreFrom& from) override;
    void finishRestore() override;

    std::optional<QString> loadBarcodes() override;
    std::optional<qint32> barcodeOwner(const QString& barcode) const override;
    std::vector<QString> barcodesOf(qint32 code) const override;
    void attachBarcode(qint32 code, const QString& barcode) override;
    void detachBarcode(const QString& barcode) override;
    std::optional<QString> backUpBarcodes(const QString& backupDir) const override;
    std::optional<QString> stageBarcodes(const QString& backupDir) override;
    void changeStock(AppState& state, const StockChange& change) override;
    std::optional<std::vector<Movement>> readMovements() const override;
    std::optional<std::vector<ReceivingLine>> readReceivings() const override;

    void importGoods(AppState& state, const GoodsImport& goods) override;

private:
    void sellLine(AppState& state, const SaleLine& line, qint64 receipt);

    QString m_dataDir;
    // A sale line that failed could not be taken back in the files: no sale runs until the next
    // start settles it.
    bool m_saleUnsettled = false;
    bool m_restoreIntentWritten = false;
    // The goods a restore reads as it stages them, and once they are in place, for the next read.
    std::unique_ptr<GoodsPreread> m_stagedGoods;
    std::unique_ptr<GoodsPreread> m_placedGoods;
    void forgetPlacedGoods();

    void storeBarcodes(const BarcodeIndex& changed);
    BarcodeIndex m_barcodes; // as Barcodes.db holds them
    bool m_barcodesUnread = false;
    // The same for a change of the stock.
    bool m_stockUnsettled = false;
    // Why no change of the stock may start now, or nothing.
    std::optional<QString> stockBlocked();
    // An import whose log could not be cut back: no stock changes until the next start settles it.
    bool m_importUnsettled = false;
};

// The store of the data folder's files, for the program and the tests to build their state with.
std::unique_ptr<Storage> fileStorage(const QString& dataDir);
