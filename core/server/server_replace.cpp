/*
 * Moves the whole shop between the server's tables and a ShopData value, whose goods and journal
 * are byte strings of fixed-size records. Reading selects table after table in one snapshot and
 * encodes the rows back into records; replacing empties and refills the chosen tables under locks,
 * announces the change and commits, so an exception on the way undoes it all. Both directions
 * match values to columns by place alone, so the field arrays here must keep the order of
 * serverschema's column lists.
 */
#include "server/server_replace.h"

#include "server/server_bulk.h"
#include "server/server_notify.h"
#include "server/server_query.h"
#include "server/server_schema.h"
#include "store/cp1251.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/goods_record.h"
#include "store/sales_journal.h"

#include <QSqlQuery>

using serverdb::run;

namespace serverreplace {

namespace {

// In the order of MovementColumns, before and after standing at stock_before and stock_after. The
// columns are all text, so a field moved here alone would land in the wrong column without an
// error.
constexpr QString Movement::*MovementFields[] = {
    &Movement::date,   &Movement::time,  &Movement::kind,  &Movement::code,     &Movement::change,
    &Movement::before, &Movement::after, &Movement::price, &Movement::document, &Movement::reason};
constexpr QString ReceivingLine::*ReceivingFields[] = {&ReceivingLine::number,
                                                       &ReceivingLine::date,
                                                       &ReceivingLine::time,
                                                       &ReceivingLine::supplier,
                                                       &ReceivingLine::supplierDocument,
                                                       &ReceivingLine::supplierDate,
                                                       &ReceivingLine::code,
                                                       &ReceivingLine::name,
                                                       &ReceivingLine::qty,
                                                       &ReceivingLine::price};

// Puts the position in front of the N texts: ten fields make the 11 values a row that replace
// passes for movements and receivings.
template <typename T, size_t N>
QVariantList valuesOf(qsizetype position, const T& line, QString T::*const (&fields)[N])
{
    QVariantList values{position};
    for (QString T::*field : fields)
        values << line.*field;
    return values;
}

template <typename T, size_t N>
std::vector<T> rowsOf(const QSqlDatabase& db, const QString& table, const QString& columns,
                      QString T::*const (&fields)[N])
{
    std::vector<T> lines;
    QSqlQuery rows = run(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY position").arg(columns, table));
    while (rows.next()) {
        T line;
        int column = 0;
        for (QString T::*field : fields)
            line.*field = rows.value(column++).toString();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The record at index i goes to code i + 1, so three records become codes 1, 2 and 3. The division
// counts whole records only, and the stored count is taken from each record, not computed anew.
void replaceGoods(const QSqlDatabase& db, const QByteArray& records)
{
    run(db, QStringLiteral("DELETE FROM skladix_goods"));
    serverbulk::insert(db, QStringLiteral("skladix_goods"),
                       serverschema::GoodsColumns + QStringLiteral(", code, stored_count"), 12,
                       records.size() / goodsfile::RecordSize, [&](qsizetype position) {
                           const char* record = records.constData() + position * goodsfile::RecordSize;
                           const GoodsItem item = goodsfile::decodeRecord(record);
                           QVariantList values;
                           for (const goodsrecord::Field& field : goodsrecord::Fields)
                               values << item.*field.slot;
                           return values << qint32(position + 1) << goodsfile::storedCount(record);
                       });
}

// The index as position and the depth are all that keeps the tree's shape. The flag is copied from
// the shop apart from the rows, since a saved tree may have no nodes.
void replaceTree(const QSqlDatabase& db, const ShopData& shop)
{
    run(db, QStringLiteral("DELETE FROM skladix_tree"));
    serverbulk::insert(db, QStringLiteral("skladix_tree"), QStringLiteral("position, depth, text"), 3,
                       qsizetype(shop.tree.size()), [&](qsizetype position) {
                           // The limit applies to cp1251 bytes, one to a character, hence the cut
                           // between encoding and decoding.
                           const categoryfile::Node& node = shop.tree[size_t(position)];
                           // As the tree's file keeps a text.
                           const QString text =
                               cp1251::decode(cp1251::encode(node.text).left(categoryfile::MaxTextChars));
                           return QVariantList{qint32(position), node.depth, text};
                       });
    run(db, QStringLiteral("UPDATE skladix_state SET tree_stored = ?"), {shop.treeStored});
}

void replaceJournal(const QSqlDatabase& db, const QByteArray& records)
{
    run(db, QStringLiteral("DELETE FROM skladix_journal"));
    serverbulk::insert(
        db, QStringLiteral("skladix_journal"), QStringLiteral("position, ") + serverschema::JournalColumns, 9,
        records.size() / salesjournal::RecordSize, [&](qsizetype position) {
            const SaleRecord r =
                salesjournal::decodeRecord(records.constData() + position * salesjournal::RecordSize);
            return QVariantList{qint32(position), r.SaleDate, r.Category, r.Name,         r.Qty,
                                r.Price,          r.Sum,      r.Code,     r.PurchasePrice};
        });
}

// The position is left out of the columns, as its bigserial numbers the rows itself. The delete
// does not reset that sequence, so the numbers may start above 1 and only their order counts.
void replaceBarcodes(const QSqlDatabase& db, const BarcodeIndex& barcodes)
{
    run(db, QStringLiteral("DELETE FROM skladix_barcodes"));
    // In the file's order, which the positions then keep.
    const std::vector<BarcodeIndex::Pair> pairs = barcodes.pairs();
    serverbulk::insert(db, QStringLiteral("skladix_barcodes"), QStringLiteral("barcode, code"), 2,
                       qsizetype(pairs.size()), [&](qsizetype i) {
                           return QVariantList{pairs[size_t(i)].barcode, pairs[size_t(i)].code};
                       });
}

} // namespace

ShopData read(const QSqlDatabase& db)
{
    ShopData shop;
    // Must be open before the isolation level is set, and that before the first select: PostgreSQL
    // refuses to change the level once the transaction has run a query.
    serverdb::Transaction transaction(db);
    // One snapshot for every table, whatever other tills commit meanwhile.
    run(db, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    // By code, since replaceGoods gives codes by a record's place: out of order, the records could
    // not go back to their own codes.
    QSqlQuery goods = run(db, QStringLiteral("SELECT %1, stored_count FROM skladix_goods ORDER BY code")
                                  .arg(serverschema::GoodsColumns));
    while (goods.next()) {
        GoodsItem item;
        int column = 0;
        for (const goodsrecord::Field& field : goodsrecord::Fields)
            item.*field.slot = goods.value(column++).toString();
        shop.goods += goodsfile::encodeRecord(item, goods.value(column).toInt());
    }
    QSqlQuery state = run(db, QStringLiteral("SELECT last_receipt, tree_stored FROM skladix_state"));
    // The state row is inserted when the tables are made, so its absence is an error, not an empty
    // shop.
    if (!state.next())
        throw SkladixError(QStringLiteral("Ошибка сервера базы данных: нет ответа на запрос"));
    shop.lastReceipt = state.value(0).toLongLong();
    shop.treeStored = state.value(1).toBool();
    QSqlQuery tree = run(db, QStringLiteral("SELECT depth, text FROM skladix_tree ORDER BY position"));
    while (tree.next())
        shop.tree.push_back({tree.value(0).toInt(), tree.value(1).toString()});
    QSqlQuery journal = run(
        db,
        QStringLiteral("SELECT %1 FROM skladix_journal ORDER BY position").arg(serverschema::JournalColumns));
    while (journal.next())
        shop.journal += salesjournal::encodeRecord(
            {journal.value(0).toString(), journal.value(1).toString(), journal.value(2).toString(),
             journal.value(3).toString(), journal.value(4).toString(), journal.value(5).toString(),
             journal.value(6).toString(), journal.value(7).toString()});
    shop.movements = rowsOf<Movement>(db, QStringLiteral("skladix_movements"), serverschema::MovementColumns,
                                      MovementFields);
    shop.receivings = rowsOf<ReceivingLine>(db, QStringLiteral("skladix_receivings"),
                                            serverschema::ReceivingColumns, ReceivingFields);
    QSqlQuery barcodes =
        run(db, QStringLiteral("SELECT code, barcode FROM skladix_barcodes ORDER BY position"));
    while (barcodes.next())
        shop.barcodes.attach(barcodes.value(0).toInt(), barcodes.value(1).toString());
    transaction.commit();
    return shop;
}

// Each bit of parts chooses one thing to overwrite; what is not chosen keeps its rows. The order
// is fixed: locks, the check for emptiness, writes, announcement, commit.
void replace(const QSqlDatabase& db, const ShopData& shop, unsigned parts, bool intoEmpty)
{
    serverdb::Transaction transaction(db);
    // serverschema::make takes this same lock, so making and replacing the tables wait for each
    // other.
    serverschema::lock(db);
    // The journal first, as a sale takes it, then every other table: no till changes any of them
    // until the replacement is done, nor sees half of it.
    run(db, QStringLiteral("LOCK TABLE skladix_journal, skladix_goods, skladix_state, skladix_tree, "
                           "skladix_movements, skladix_receivings, skladix_barcodes IN EXCLUSIVE MODE"));
    // Asked only under the locks, where the answer holds until the commit. The second of two tills
    // waits above, then sees what the first has committed.
    if (intoEmpty && !isEmpty(db))
        throw SkladixError(NotEmpty);
    if (parts & ShopData::Goods)
        replaceGoods(db, shop.goods);
    if (parts & ShopData::Tree)
        replaceTree(db, shop);
    if (parts & ShopData::Journal)
        replaceJournal(db, shop.journal);
    if (parts & ShopData::Movements) {
        // Positions run from 0 without a gap. Later appends take the row count as the next
        // position, which a gap would make collide: rows at 0, 1 and 3 count three, and 3 is
        // taken.
        run(db, QStringLiteral("DELETE FROM skladix_movements"));
        serverbulk::insert(db, QStringLiteral("skladix_movements"),
                           QStringLiteral("position, ") + serverschema::MovementColumns, 11,
                           qsizetype(shop.movements.size()), [&](qsizetype i) {
                               return valuesOf(i, shop.movements[size_t(i)], MovementFields);
                           });
    }
    if (parts & ShopData::Receivings) {
        run(db, QStringLiteral("DELETE FROM skladix_receivings"));
        serverbulk::insert(db, QStringLiteral("skladix_receivings"),
                           QStringLiteral("position, ") + serverschema::ReceivingColumns, 11,
                           qsizetype(shop.receivings.size()), [&](qsizetype i) {
                               return valuesOf(i, shop.receivings[size_t(i)], ReceivingFields);
                           });
    }
    if (parts & ShopData::Barcodes)
        replaceBarcodes(db, shop.barcodes);
    // The number last given out: a sale adds 1 first, so after 41 is stored the next receipt is
    // 42.
    if (parts & ShopData::LastReceipt)
        run(db, QStringLiteral("UPDATE skladix_state SET last_receipt = ?"), {shop.lastReceipt});
    // No single codes are listed, as tables changed whole. Movements, receivings and the receipt
    // number have no flag here.
    servernotify::announce(db, {{},
                                (parts & ShopData::Goods) != 0,
                                (parts & ShopData::Tree) != 0,
                                (parts & ShopData::Journal) != 0,
                                (parts & ShopData::Barcodes) != 0});
    transaction.commit();
}

// Looks at the tree's flag, not its rows, so a saved tree without nodes counts as something
// stored. Movements, receivings and barcodes alone leave the shop empty.
bool isEmpty(const QSqlDatabase& db)
{
    return !serverdb::single(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM skladix_goods) OR EXISTS "
                                                "(SELECT 1 FROM skladix_journal) OR (SELECT tree_stored "
                                                "FROM skladix_state)"))
                .toBool();
}

} // namespace serverreplace
