#pragma once

#include "barcodes/barcode_index.h"
#include "server/server_listener.h"
#include "server/shop_data.h"
#include "store/storage.h"

#include <QSqlDatabase>
#include <QString>
#include <future>
#include <memory>
#include <optional>
#include <vector>

// The store on a PostgreSQL server that several tills share. Every operation is one transaction; a
// change is made only where the stored data are still what this till read, so that no till writes
// over another's change. The tables are made on first use, under a schema version that a later
// program can migrate from.
class ServerStorage : public Storage
{
public:
    static constexpr int SchemaVersion = 1;

    // Connects with a libpq connection string and makes the tables where the database has none.
    // Throws SkladixError with the server's own words when it cannot. A start-up reads the goods
    // ahead over connections of their own while it connects and builds its windows; the first
    // loadGoods takes them.
    enum class GoodsAhead { No, Read };
    explicit ServerStorage(const QString& connection, GoodsAhead ahead = GoodsAhead::No);
    ~ServerStorage() override;
    ServerStorage(const ServerStorage&) = delete;
    ServerStorage& operator=(const ServerStorage&) = delete;

    // The version of the tables as the database records it.
    int schemaVersion() const;

    // The goods in the form of Base.db, each record with the goods count stored with it: what the
    // file program writes for the same goods. Throws SkladixError when they cannot be read.
    QByteArray goodsRecords() const;

    // The whole shop as the files hold it, read as of one moment; and replaced whole by another in
    // one transaction, all or nothing. Each throws SkladixError when it cannot.
    ShopData readShop() const;
    void replaceShop(const ShopData& shop);
    // The same into a store found empty under the replacement's own lock; else SkladixError.
    void loadShop(const ShopData& shop);
    // Nothing stored yet: no goods, no journal, no tree.
    bool isEmpty() const;
    // The data folder whose Back_UP gets the copy of the stored data that a restore keeps first.
    void setBackupFolder(const QString& dataDir);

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
    void watchChanges(const std::function<void(const Change&)>& listener) override;
    bool reloadGoods(AppState& state, const Change& change) override;
    // The goods read ahead are of before a change made here since: a load then reads them anew.
    void forgetGoodsAhead();

private:
    void makeSchema();

    QString m_name; // of the connection, one for each store
    std::future<std::optional<std::vector<GoodsItem>>> m_goodsAhead;
    // Set once the store listens: the goods read ahead are of a moment after it, so that no change
    // falls between the read and the listening.
    std::promise<void> m_listening;
    QSqlDatabase m_db;

    // The barcodes as last read or changed here; a change another till made first is refused.
    BarcodeIndex m_barcodes;
    bool m_barcodesUnread = false;
    void barcodeTakenElsewhere(const QString& barcode);

    QString m_backupFolder;
    // A restore's parts read from its backup, put in place together.
    ShopData m_staged;
    unsigned m_stagedParts = 0;

    // The shop as the backup under way read it, for its later copies to be of the same moment.
    mutable std::optional<ShopData> m_backupRead;
    mutable QString m_backupReadFor;
    const ShopData* backupRead(const QString& backupDir) const;
    std::unique_ptr<ServerListener> m_listener;
};
