#pragma once

#include "store/category_file.h"
#include "store/movement.h"
#include "store/sale_record.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AppState;
struct GoodsItem;

// Where the program keeps the goods, the category tree and the sales journal. Every read and write
// that the commands make of them goes through here; the data folder's files are one such store, and
// another (a database server) can stand in for them.
//
// Each operation is one unit: it is done whole, or it reports its failure (a false or empty result,
// or SkladixError, as each says) and leaves nothing of itself behind. An operation that changes a
// stored goods item or journal record is told what the caller last read of it, and fails with a
// conflict when the store holds something else: another program changed it in between.
//
// The goods operations work on the state's goods table: they fill it, or store what it holds.
class Storage
{
public:
    virtual ~Storage() = default;

    // Reads every goods item into the table from entry 1 up and sets GoodsCount. False when the goods
    // could not be read; the table is then as it was.
    virtual bool loadGoods(AppState& state) = 0;
    // The same at start-up, where a store may go on reading after it returns: `loaded` gets what
    // loadGoods would return, at once or when the state's table is first used (AppState::goodsRead).
    virtual void beginLoadingGoods(AppState& state, const std::function<void(bool)>& loaded)
    {
        loaded(loadGoods(state));
    }

    // Stores the newest item of the table (code GoodsCount - 1). False when it could not be stored:
    // the item is then taken back out of the table, so that codes stay dense.
    virtual bool appendGoods(AppState& state) = 0;

    // Stores the item of this code as the table holds it now, in place of what the caller read of it
    // (asRead). Throws SkladixError when it cannot, or on a conflict.
    virtual void rewriteGoods(AppState& state, qint32 code, const GoodsItem& asRead) = 0;

    // Many items rewritten by one command (a category rename): each rewrite is given the item as the
    // caller read it (asRead) and fails as rewriteGoods does, and finish puts them all on record. An
    // item changed elsewhere since it was read takes the command's change on top where the two changed
    // different texts; a text both changed is a conflict. A failed rewrite leaves its item in the
    // table as stored. Where keepsEarlier says so, a failure leaves the items rewritten before it
    // stored, for the command to put back; otherwise none of them is stored.
    class GoodsRewrite
    {
    public:
        virtual ~GoodsRewrite() = default;
        virtual void rewrite(qint32 code, const GoodsItem& asRead) = 0;
        virtual void finish() = 0;
        virtual bool keepsEarlier() const { return true; }
    };
    virtual std::unique_ptr<GoodsRewrite> rewriteGoodsBatch(AppState& state) = 0;

    // One receipt line to sell: the item's stock as the caller read it and what it becomes, and the
    // line's journal record.
    struct SaleLine
    {
        qint32 code;
        QString stockRead;
        QString stockAfter;
        SaleRecord record;
        // Logged with the line; the store puts the line's journal record number in as its document.
        Movement movement;
    };
    struct Sold
    {
        size_t lines = 0;               // the lines sold, from the first
        std::optional<QString> failure; // why the next line was not sold; nothing when all were
        qint64 receipt = 0;             // the receipt's number, once a line of it is sold
    };
    // Sells the lines in order: for each, the item's stock (in the table and stored) becomes
    // stockAfter and its record joins the journal, both or neither; a line whose stored stock is
    // not its stockRead is a conflict. The files sell line by line, so the lines
    // before a failure stay sold; a store that sells the receipt in one transaction sells none.
    // The receipt takes the next receipt number with its first line sold, none when no line is.
    // Throws SkladixError, selling nothing, when no sale may run now (one cut off is unsettled).
    virtual Sold sell(AppState& state, const std::vector<SaleLine>& lines) = 0;

    // Every journal record in order, in the 97-byte layout of Sale.db. Nothing when there is no
    // journal or it cannot be read.
    virtual std::optional<QByteArray> readJournal() const = 0;

    // Marks the sale at this journal position struck out; the caller read its record as asRead.
    // Throws SkladixError when it cannot, or on a conflict.
    virtual void strikeOutSale(qint32 position, const SaleRecord& asRead) = 0;

    struct TreeRead
    {
        std::optional<categoryfile::ReadResult> read; // nothing when no tree could be read at all
        bool missing = false;                         // no tree has been stored yet
    };
    virtual TreeRead readTree() const = 0;
    // Whether a tree is stored in a form that saveTree replaces, read whole or not.
    virtual bool treeStored() const = 0;
    // Replaces the stored tree whole; false when it could not, and the former tree stays.
    virtual bool saveTree(const categoryfile::Forest& tree) = 0;
    // A stored tree that was not read whole is kept under a name of its own, made with the stamp,
    // before the next save replaces it. Where it was kept, or nothing when it could not be.
    virtual std::optional<QString> keepUnreadTree(const QString& stamp) = 0;

    // Copies of the goods and of the journal in a backup folder, in the formats of Base.db and
    // Sale.db. Each gives the message of its own failure, or nothing.
    virtual std::optional<QString> backUpGoods(const QString& backupDir) const = 0;
    virtual std::optional<QString> backUpJournal(const QString& backupDir) const = 0;

    // The restore, in its steps. What stops a restore from starting now, or nothing.
    virtual std::optional<QString> restoreBlocked() const = 0;
    // All stored data copied into a new backup folder (named from the clock texts) before a restore
    // replaces them: the folder, or nothing when any copy failed.
    virtual std::optional<QString> keepForRestore(const QString& dateText, const QString& timeText) const = 0;
    // Whether a backup folder holds the stored data themselves: a restore from it changes nothing.
    virtual bool isStoredData(const QString& backupDir) const = 0;
    // The backup's goods, tree and journal staged to replace the stored ones. The goods and the
    // journal each give the message of their own failure; a tree that cannot be staged is left out.
    virtual std::optional<QString> stageGoods(const QString& backupDir) = 0;
    virtual void stageTree(const categoryfile::Forest& tree) = 0;
    virtual std::optional<QString> stageJournal(const QString& backupDir) = 0;
    // Drops whatever is staged and not in place.
    virtual void dropStaged() = 0;
    struct RestoreFrom
    {
        QString backupDir;
        QString keptDir; // where keepForRestore put the former data
        QString stamp;   // line 2 of the backup's marker
    };
    // Puts every staged part in place of the stored one, all or none. Nothing, or the message that
    // says what failed and what the stored data are now.
    virtual std::optional<QString> replaceByStaged(const RestoreFrom& from) = 0;
    // Once the replaced data are read and the tree saved again: the restore is done.
    virtual void finishRestore() = 0;

    // The goods' barcodes, each of one goods item. Read at start-up and after a restore: the message
    // when they could not be read, or nothing. Barcodes that were not read are never written over:
    // attaching and detaching throw SkladixError then.
    virtual std::optional<QString> loadBarcodes() = 0;
    virtual std::optional<qint32> barcodeOwner(const QString& barcode) const = 0;
    virtual std::vector<QString> barcodesOf(qint32 code) const = 0;
    // Each stores its change or throws SkladixError, changing nothing. A barcode that belongs to an
    // item already is not attached again; one that belongs to none is not detached.
    virtual void attachBarcode(qint32 code, const QString& barcode) = 0;
    virtual void detachBarcode(const QString& barcode) = 0;
    // A copy in a backup folder, and the backup's copy staged for replaceByStaged. Each gives the
    // message of its own failure, or nothing; where there are no barcodes, nothing is copied.
    virtual std::optional<QString> backUpBarcodes(const QString& backupDir) const = 0;
    virtual std::optional<QString> stageBarcodes(const QString& backupDir) = 0;
    // One document's change of the stock (a receiving, a return, an edit of the stock): the items of
    // these codes stored as the table holds them now, the journal records and the receiving lines
    // appended and the movements logged, all or none. At least one movement. Throws SkladixError,
    // with nothing of it stored, when it cannot; the table is then put back: each item as read, or
    // as stored now where it was changed elsewhere.
    struct StockChange
    {
        std::vector<qint32> codes;
        std::vector<SaleRecord> journal;
        std::vector<ReceivingLine> receiving;
        std::vector<Movement> movements;
        // The items of codes as the caller read them, in the same order. An item changed elsewhere
        // since takes the change on top where the two changed different texts, as in a batch rewrite.
        std::vector<GoodsItem> asRead;
        // The document adds to the stock (a receiving, a return) rather than setting it: a stock
        // changed elsewhere since takes the addition on top, and the movements' stocks move with it.
        bool addsToStock = false;
    };
    virtual void changeStock(AppState& state, const StockChange& change) = 0;

    // The movement log and the posted receiving documents, in order. Nothing when there are none
    // or they cannot be read.
    virtual std::optional<std::vector<Movement>> readMovements() const = 0;
    virtual std::optional<std::vector<ReceivingLine>> readReceivings() const = 0;

    // An import of goods, as one unit: the items of these codes stored as the table holds them now
    // (changed ones, and the new ones the table has grown by), with the movements logged, all or
    // none. Throws SkladixError, with nothing of it stored, when it cannot; the table is then put
    // back as by changeStock, the new items taken out.
    struct GoodsImport
    {
        std::vector<qint32> codes;
        std::vector<Movement> movements;
        // The changed items as the caller read them: one for each of the first codes, the new ones
        // having none. Each is merged with a change made elsewhere as in a batch rewrite.
        std::vector<GoodsItem> asRead;
    };
    virtual void importGoods(AppState& state, const GoodsImport& goods) = 0;

    // What another program sharing the store changed.
    struct Change
    {
        std::vector<qint32> goods; // the codes of goods items changed or added
        bool allGoods = false;     // any goods item may have changed
        bool tree = false;
        bool journal = false;
        bool barcodes = false;
        bool operator==(const Change&) const = default;
    };
    // A store that several programs share calls the listener with each change another one made,
    // from the event loop and never while a command runs; the data folder's files never call it.
    virtual void watchChanges(const std::function<void(const Change&)>& /*listener*/) {}
    // Reads into the table the goods items the change names and every item added since the table
    // was read. False when they could not be read; the table is then as it was.
    virtual bool reloadGoods(AppState& /*state*/, const Change& /*change*/) { return true; }
};
