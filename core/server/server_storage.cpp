/*
 * Keeps a till's shop in a PostgreSQL database shared with other tills, while the till works on
 * its own copy in AppState and in a barcode index. The constructor connects, makes or checks the
 * tables and may start reading the goods on another thread, whose result loadGoods then takes. The
 * changes written here run in a transaction that also announces them to the other tills. Where
 * another till may have changed the same stock, record or barcode, the write is checked against
 * what this till knew and refused when they differ.
 */
#include "server/server_storage.h"

#include "server/server_connection.h"
#include "server/server_goods_change.h"
#include "server/server_goods_read.h"
#include "server/server_notify.h"
#include "server/server_query.h"
#include "server/server_rows.h"
#include "server/server_schema.h"
#include "stock/movement_log.h"
#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/goods_record.h"
#include "store/sales_journal.h"

#include <QAtomicInt>
#include <QSqlQuery>

using serverdb::run;
using serverdb::single;
using serverdb::Transaction;

namespace {

// What a goods record holds of an item: the texts cut to their fields' widths and to the code page.
GoodsItem asStored(const GoodsItem& item)
{
    return goodsfile::decodeRecord(goodsfile::encodeRecord(item, 0).constData());
}

SaleRecord asStored(const SaleRecord& record)
{
    return salesjournal::decodeRecord(salesjournal::encodeRecord(record).constData());
}

Movement asStored(const Movement& movement)
{
    return movementlog::decodeRecord(movementlog::encodeRecord(movement).constData());
}

// The item's texts in the order of the goods columns.
QVariantList goodsValues(const GoodsItem& item)
{
    const GoodsItem stored = asStored(item);
    QVariantList values;
    for (const goodsrecord::Field& field : goodsrecord::Fields)
        values << stored.*field.slot;
    return values;
}

// An item from a row whose first columns are the goods columns.
GoodsItem goodsFrom(const QSqlQuery& row)
{
    GoodsItem item;
    int column = 0;
    for (const goodsrecord::Field& field : goodsrecord::Fields)
        item.*field.slot = row.value(column++).toString();
    return item;
}

QVariantList journalValues(const SaleRecord& record)
{
    const SaleRecord r = asStored(record);
    return {r.SaleDate, r.Category, r.Name, r.Qty, r.Price, r.Sum, r.Code, r.PurchasePrice};
}

SaleRecord journalFrom(const QSqlQuery& row)
{
    return {row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
            row.value(3).toString(), row.value(4).toString(), row.value(5).toString(),
            row.value(6).toString(), row.value(7).toString()};
}

QVariantList movementValues(const Movement& movement)
{
    const Movement m = asStored(movement);
    return {m.date, m.time, m.kind, m.code, m.change, m.before, m.after, m.price, m.document, m.reason};
}

const QString GoodsWhere = QStringLiteral(" FROM skladix_goods WHERE code = ?");
// The goods count a rewritten record stores: that of all tills, which a till's own count may lag
// behind, so that the goods read back in Base.db's form are what the file program would write.
const QString CountNow = QStringLiteral("(SELECT max(code) + 1 FROM skladix_goods)");

SkladixError goodsGone(qint32 code)
{
    return SkladixError(QStringLiteral("Ошибка сервера базы данных: нет товара с кодом %1").arg(code));
}

// Gives each storage a connection name of its own: Qt finds connections by name, and adding one
// under a name in use would replace the older. Only uniqueness matters, so the relaxed order is
// enough.
QAtomicInt connections;

} // namespace

// The goods reader starts first, so that it can connect while this thread opens its own connection
// and makes the tables. It is handed a future that becomes ready only at the end, once the
// listener exists.
ServerStorage::ServerStorage(const QString& connection, GoodsAhead ahead)
    : m_name(QStringLiteral("skladix-server-%1").arg(connections.fetchAndAddRelaxed(1)))
{
    const QString keywords = serverconnection::keywordForm(connection);
    // Gets the keywords and not m_db, because a Qt database connection may be used only in the
    // thread that made it.
    if (ahead == GoodsAhead::Read)
        m_goodsAhead = std::async(std::launch::async, servergoods::readAllApart, keywords,
                                  m_listening.get_future().share());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    const QString noLink = QStringLiteral("Нет связи с сервером базы данных: ");
    if (!m_db.isValid())
        throw SkladixError(noLink + QStringLiteral("не установлен драйвер QPSQL (пакет libqt6sql6-psql)"));
    // The whole string goes to libpq, with the password from the user's password file.
    m_db.setConnectOptions(keywords);
    serverdb::open(m_db);
    serverschema::make(m_db);
    if (ahead == GoodsAhead::Read) {
        // What others change from now on is kept until the windows watch for it.
        m_listener = std::make_unique<ServerListener>(m_db, ServerListener::Listener());
        // Set only when the listener stands, so that a reader waiting for it cannot miss a change
        // made between its read and the start of listening.
        m_listening.set_value();
    }
}

ServerStorage::~ServerStorage()
{
    // The order matters: Qt wants no QSqlDatabase still using the name when removeDatabase is
    // called. So the listener, which was given m_db, goes first, and m_db itself is replaced by an
    // empty handle before the removal.
    m_listener.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

int ServerStorage::schemaVersion() const
{
    return serverschema::version(m_db);
}

QByteArray ServerStorage::goodsRecords() const
{
    QByteArray records;
    QSqlQuery rows = run(m_db, QStringLiteral("SELECT %1, stored_count FROM skladix_goods ORDER BY code")
                                   .arg(serverschema::GoodsColumns));
    while (rows.next())
        records += goodsfile::encodeRecord(goodsFrom(rows), rows.value(10).toInt());
    return records;
}

// Waits for the reading thread to end and drops what it read. get() leaves the future invalid, so
// a later loadGoods asks the server itself.
void ServerStorage::forgetGoodsAhead()
{
    if (m_goodsAhead.valid())
        m_goodsAhead.get();
}

// Collects the goods apart from the state and adds them only when all are read, so a failure or a
// gap in the codes returns false with the table as it was.
bool ServerStorage::loadGoods(AppState& state)
{
    std::vector<GoodsItem> read;
    try {
        std::optional<std::vector<GoodsItem>> all;
        // A table of size 1 holds only place 0, which is no goods code, so whole results fit
        // behind it. The read-ahead can be taken once; if it was taken before or yields nothing,
        // readAll is tried on this connection, and then the select row by row.
        if (state.GoodsTable.size() == 1 && m_goodsAhead.valid())
            all = m_goodsAhead.get();
        if (state.GoodsTable.size() == 1 && !all)
            all = servergoods::readAll(m_db);
        // all still has a value after its vector is moved out, so below it keeps telling that no
        // rows need reading.
        if (all)
            read = std::move(*all);
        QSqlQuery rows = all ? QSqlQuery()
                             : run(m_db, QStringLiteral("SELECT %1, code FROM skladix_goods ORDER BY code")
                                             .arg(serverschema::GoodsColumns));
        // A good's index in the table is its code: with place 0 in the table and two goods read,
        // the next row must have code 3.
        while (!all && rows.next()) {
            // Codes are dense from 1: a gap would put the goods after it at the wrong codes.
            if (rows.value(10).toInt() != qint32(state.GoodsTable.size() + read.size()))
                return false;
            read.push_back(goodsFrom(rows));
        }
    } catch (const SkladixError&) {
        return false;
    }
    state.GoodsTable.insert(state.GoodsTable.end(), std::make_move_iterator(read.begin()),
                            std::make_move_iterator(read.end()));
    // Counts place 0 too, so three goods make a count of 4, in step with the server's max(code) +
    // 1.
    state.GoodsCount = qint32(state.GoodsTable.size());
    state.goodsFileUnloaded = false;
    return true;
}

// A start whose goods are being read ahead shows its window before they are in, as over the files:
// for a large shop none of whose goods lacks a category, so that the first list, of no category, is
// known to be empty.
void ServerStorage::beginLoadingGoods(AppState& state, const std::function<void(bool)>& loaded)
{
    constexpr qint64 MinBackgroundGoods = 8192;
    bool later = false;
    if (m_goodsAhead.valid() && state.GoodsTable.size() == 1) {
        try {
            // The highest code stands for the number of goods, as codes are dense from 1; coalesce
            // makes it 0 for an empty table.
            QSqlQuery shop =
                run(m_db, QStringLiteral("SELECT coalesce(max(code), 0), EXISTS (SELECT 1 FROM "
                                         "skladix_goods WHERE category = '') FROM skladix_goods"));
            later =
                shop.next() && shop.value(0).toLongLong() >= MinBackgroundGoods && !shop.value(1).toBool();
        } catch (const SkladixError&) {
        }
    }
    // A failed query also ends here with later false: the goods are then loaded at once, and
    // loaded learns the outcome from that attempt.
    if (!later)
        return loaded(loadGoods(state));
    // The task holds this and a reference to state, so both must outlive the reading.
    state.goodsRead.begin([this, &state, loaded] { loaded(loadGoods(state)); });
}

// The item takes the next code across all tills. When others have added goods since this till read
// them, they come into the table before it, and it moves to its code.
bool ServerStorage::appendGoods(AppState& state)
{
    // The new item already stands last in the table when this is called, so its code is the count
    // less one; takeBack removes it again on every refusal.
    const qint32 code = state.GoodsCount - 1;
    const auto takeBack = [&] {
        state.GoodsTable.resize(size_t(code));
        state.GoodsCount = code;
        return false;
    };
    if (code < 1 || size_t(code) >= state.GoodsTable.size())
        return takeBack();
    GoodsItem item = state.GoodsTable[size_t(code)];
    std::vector<GoodsItem> others;
    try {
        Transaction transaction(m_db);
        run(m_db, QStringLiteral("LOCK TABLE skladix_goods IN EXCLUSIVE MODE"));
        const qint32 next =
            single(m_db, QStringLiteral("SELECT coalesce(max(code), 0) + 1 FROM skladix_goods")).toInt();
        // Say this till puts its item at 51 while others have added 51 and 52: next is 53, the two
        // rows from 51 on are fetched, and the item goes in at 53. A next below the item's code
        // means that the till holds goods the server lacks, which is refused.
        if (next < code || next >= goodsfile::GoodsCountLimit)
            return takeBack();
        QSqlQuery rows = run(m_db,
                             QStringLiteral("SELECT %1 FROM skladix_goods WHERE code >= ? ORDER BY code")
                                 .arg(serverschema::GoodsColumns),
                             {code});
        while (rows.next())
            others.push_back(goodsFrom(rows));
        // Fewer rows than codes means a gap, and the goods after it would take wrong places in the
        // table.
        if (qint32(others.size()) != next - code)
            return takeBack();
        item.Code = QString::number(next);
        run(m_db,
            QStringLiteral("INSERT INTO skladix_goods (%1, code, stored_count) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(serverschema::GoodsColumns),
            goodsValues(item) << next << next + 1);
        servernotify::announce(m_db, {{next}});
        transaction.commit();
    } catch (const SkladixError&) {
        return takeBack();
    }
    // Only after the commit: the item leaves its old place, the others' goods take it, and the
    // item follows with its new code.
    state.GoodsTable.resize(size_t(code));
    state.GoodsTable.insert(state.GoodsTable.end(), others.begin(), others.end());
    state.GoodsTable.push_back(item);
    state.GoodsCount = qint32(state.GoodsTable.size());
    return true;
}

// Writes the item as it now stands in state, where asRead is what it was before the edit. The row
// lock lasts from the comparison to the commit, so no other till can change the row in between. On
// an exception state keeps the edited item, and putting the old one back is left to the caller.
void ServerStorage::rewriteGoods(AppState& state, qint32 code, const GoodsItem& asRead)
{
    const GoodsItem& item = state.item(code);
    Transaction transaction(m_db);
    QSqlQuery stored = run(m_db,
                           QStringLiteral("SELECT %1").arg(serverschema::GoodsColumns) + GoodsWhere +
                               QStringLiteral(" FOR UPDATE"),
                           {code});
    if (!stored.next())
        throw goodsGone(code);
    // asRead goes through the record's form first: a text longer than its field, or with
    // characters outside the code page, would otherwise differ from its own stored row.
    if (goodsFrom(stored) != asStored(asRead))
        throw SkladixError(QStringLiteral("Товар «%1» не изменён: его уже изменили на другой кассе. Обновите "
                                          "список товаров и повторите")
                               .arg(asRead.Name));
    QString sets;
    for (const QString& column : serverschema::GoodsColumns.split(QStringLiteral(", ")))
        sets += column + QStringLiteral(" = ?, ");
    run(m_db,
        QStringLiteral("UPDATE skladix_goods SET %1stored_count = %2 WHERE code = ?").arg(sets, CountNow),
        goodsValues(item) << code);
    servernotify::announce(m_db, {{code}});
    transaction.commit();
}

std::unique_ptr<Storage::GoodsRewrite> ServerStorage::rewriteGoodsBatch(AppState& state)
{
    return servergoods::rewriteBatch(m_db, state);
}

// The whole receipt in one transaction. The journal is locked first, so that sales follow one
// another and take their journal positions and receipt numbers in turn; each line lowers the
// stock only where it still is what this till read.
Storage::Sold ServerStorage::sell(AppState& state, const std::vector<SaleLine>& lines)
{
    Sold sold;
    if (lines.empty())
        return sold;
    // Looked up outside the try and before any write, so an exception over a code reaches the
    // caller instead of becoming sold.failure.
    for (const SaleLine& line : lines)
        state.item(line.code);
    qint64 receipt = 0;
    try {
        Transaction transaction(m_db);
        run(m_db, QStringLiteral("LOCK TABLE skladix_journal IN EXCLUSIVE MODE"));
        // Row counts are the next free positions, since positions start at 0 without gaps. The
        // journal lock keeps another sale from counting the same rows.
        qint64 position = single(m_db, QStringLiteral("SELECT count(*) FROM skladix_journal")).toLongLong();
        qint64 logged = single(m_db, QStringLiteral("SELECT count(*) FROM skladix_movements")).toLongLong();
        // Raises and returns the number in one statement. It lives in a table row and not in a
        // sequence, so a rollback gives it back and a refused receipt leaves no gap.
        receipt = single(m_db, QStringLiteral("UPDATE skladix_state SET last_receipt = last_receipt + 1 "
                                              "RETURNING last_receipt"))
                      .toLongLong();
        for (const SaleLine& line : lines) {
            GoodsItem read = state.item(line.code);
            read.Qty = line.stockRead;
            GoodsItem after = read;
            after.Qty = line.stockAfter;
            // The WHERE compares the stock as text with what this till read. If it read 5 and
            // sells 2, the row becomes 3 only while it still says 5; where another till left 4, no
            // row matches. For a code on two lines, the second line's stockRead must be the first
            // one's stockAfter, as the transaction sees its own update.
            QSqlQuery changed = run(m_db,
                                    QStringLiteral("UPDATE skladix_goods SET qty = ?, stored_count = %1 "
                                                   "WHERE code = ? AND qty = ?")
                                        .arg(CountNow),
                                    {asStored(after).Qty, line.code, asStored(read).Qty});
            // No row changed means another stock or no such goods, and the next select tells
            // which. Returning without a commit rolls back the lines already written and the
            // receipt number.
            if (changed.numRowsAffected() != 1) {
                QSqlQuery now = run(m_db, QStringLiteral("SELECT qty") + GoodsWhere, {line.code});
                const std::optional<QString> stock =
                    now.next() ? std::optional(now.value(0).toString()) : std::nullopt;
                // The list shows the stock the other till left.
                if (stock)
                    state.item(line.code).Qty = *stock;
                sold.failure =
                    QStringLiteral("Чек не продан: остаток товара «%1» изменён на другой кассе "
                                   "(теперь %2). Проверьте чек и повторите продажу")
                        .arg(state.item(line.code).Name, stock.value_or(QStringLiteral("нет товара")));
                return sold;
            }
            run(m_db,
                QStringLiteral(
                    "INSERT INTO skladix_journal (position, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(serverschema::JournalColumns),
                QVariantList{position} + journalValues(line.record));
            // Raised before the movement uses it, so an empty document becomes the sale's number
            // counted from 1: the sale at position 0 gets document 1.
            ++position;
            Movement movement = line.movement;
            if (movement.document.isEmpty())
                movement.document = QString::number(position);
            run(m_db,
                QStringLiteral("INSERT INTO skladix_movements (position, %1) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(serverschema::MovementColumns),
                QVariantList{logged} + movementValues(movement));
            ++logged;
        }
        Change change{{}, false, false, true};
        for (const SaleLine& line : lines)
            change.goods.push_back(line.code);
        servernotify::announce(m_db, change);
        transaction.commit();
    } catch (const SkladixError& e) {
        sold.failure = e.text();
        return sold;
    }
    // After the commit only, so a receipt that failed does not lower this till's stock.
    for (const SaleLine& line : lines)
        state.item(line.code).Qty = line.stockAfter;
    sold.lines = lines.size();
    sold.receipt = receipt;
    return sold;
}

// Joined in order of position, so a record's index is the position that strikeOutSale takes. An
// empty journal gives an empty array, a failed read gives nothing.
std::optional<QByteArray> ServerStorage::readJournal() const
{
    QByteArray records;
    try {
        QSqlQuery rows = run(m_db, QStringLiteral("SELECT %1 FROM skladix_journal ORDER BY position")
                                       .arg(serverschema::JournalColumns));
        while (rows.next())
            records += salesjournal::encodeRecord(journalFrom(rows));
    } catch (const SkladixError&) {
        return std::nullopt;
    }
    return records;
}

// Changes only the date, to its struck-out mark, and keeps the row: sell takes its next position
// from the row count, so a deleted row would upset the numbering. The position counts from 0,
// while the message shows it from 1.
void ServerStorage::strikeOutSale(qint32 position, const SaleRecord& asRead)
{
    Transaction transaction(m_db);
    QSqlQuery stored = run(m_db,
                           QStringLiteral("SELECT %1 FROM skladix_journal WHERE position = ? FOR UPDATE")
                               .arg(serverschema::JournalColumns),
                           {position});
    if (!stored.next())
        throw SkladixError(
            QStringLiteral("Ошибка сервера базы данных: нет продажи в позиции %1 журнала").arg(position + 1));
    if (journalFrom(stored) != asStored(asRead))
        throw SkladixError(QStringLiteral("Продажа не вычеркнута: запись изменена на другой кассе. Постройте "
                                          "отчёт заново"));
    SaleRecord struck = asRead;
    struck.SaleDate = salesjournal::strikeOutMark(asRead.SaleDate);
    run(m_db, QStringLiteral("UPDATE skladix_journal SET sale_date = ? WHERE position = ?"),
        {asStored(struck).SaleDate, position});
    servernotify::announce(m_db, {{}, false, false, true});
    transaction.commit();
}

// Tells three cases apart: no tree and true when none was ever saved, the nodes and false when one
// was, even one without nodes, and no tree and false when the read failed.
Storage::TreeRead ServerStorage::readTree() const
{
    try {
        if (!treeStored())
            return {std::nullopt, true};
        categoryfile::ReadResult read{{}, true};
        QSqlQuery rows = run(m_db, QStringLiteral("SELECT depth, text FROM skladix_tree ORDER BY position"));
        while (rows.next())
            read.nodes.push_back({rows.value(0).toInt(), rows.value(1).toString()});
        return {std::move(read), false};
    } catch (const SkladixError&) {
        return {std::nullopt, false};
    }
}

bool ServerStorage::treeStored() const
{
    return single(m_db, QStringLiteral("SELECT tree_stored FROM skladix_state")).toBool();
}

// Rewrites the tree whole, with positions from 0 in the order given. The flag is set even for an
// empty tree, so that readTree then returns it as saved. On failure the rollback keeps the former
// tree.
bool ServerStorage::saveTree(const categoryfile::Forest& tree)
{
    try {
        Transaction transaction(m_db);
        run(m_db, QStringLiteral("DELETE FROM skladix_tree"));
        qint32 position = 0;
        for (const categoryfile::Node& node : tree) {
            // As the tree's file keeps a text.
            const QString text = cp1251::decode(cp1251::encode(node.text).left(categoryfile::MaxTextChars));
            run(m_db, QStringLiteral("INSERT INTO skladix_tree VALUES (?, ?, ?)"),
                {position++, node.depth, text});
        }
        run(m_db, QStringLiteral("UPDATE skladix_state SET tree_stored = true"));
        servernotify::announce(m_db, {{}, false, true});
        transaction.commit();
    } catch (const SkladixError&) {
        return false;
    }
    return true;
}

// A tree on the server is always read whole.
std::optional<QString> ServerStorage::keepUnreadTree(const QString&)
{
    return std::nullopt;
}

// Fills a separate index and puts it in place only when whole. A failure keeps the former index
// but sets m_barcodesUnread, which makes attaching and detaching throw until a later load
// succeeds. Returns the message of a failure, nothing on success.
std::optional<QString> ServerStorage::loadBarcodes()
{
    BarcodeIndex read;
    try {
        QSqlQuery rows =
            run(m_db, QStringLiteral("SELECT code, barcode FROM skladix_barcodes ORDER BY position"));
        while (rows.next())
            read.attach(rows.value(0).toInt(), rows.value(1).toString());
    } catch (const SkladixError& e) {
        m_barcodesUnread = true;
        return QStringLiteral("Ошибка при загрузке штрихкодов: ") + e.text();
    }
    m_barcodes = std::move(read);
    m_barcodesUnread = false;
    return std::nullopt;
}

std::optional<qint32> ServerStorage::barcodeOwner(const QString& barcode) const
{
    return m_barcodes.owner(barcode);
}

std::vector<QString> ServerStorage::barcodesOf(qint32 code) const
{
    return m_barcodes.of(code);
}

// The index takes the barcode's owner as the server has it now.
void ServerStorage::barcodeTakenElsewhere(const QString& barcode)
{
    // Detached first, so that a barcode the server no longer has does not stay in the index. The
    // function always ends in an exception, which also rolls back the transaction its caller has
    // open.
    m_barcodes.detach(barcode);
    QSqlQuery owner =
        run(m_db, QStringLiteral("SELECT code FROM skladix_barcodes WHERE barcode = ?"), {barcode});
    if (owner.next())
        m_barcodes.attach(owner.value(0).toInt(), barcode);
    throw SkladixError(
        QStringLiteral("Штрихкод %1 не изменён: его уже изменили на другой кассе").arg(barcode));
}

void ServerStorage::attachBarcode(qint32 code, const QString& barcode)
{
    if (m_barcodesUnread)
        throw SkladixError(QStringLiteral("Штрихкоды не изменены: они не были прочитаны с сервера"));
    // A barcode the index knows is left alone, even when it belongs to another code; a caller to
    // whom that matters asks barcodeOwner first.
    if (m_barcodes.owner(barcode))
        return;
    Transaction transaction(m_db);
    // With ON CONFLICT a barcode that another till has attached yields no row instead of an error.
    // An error would abort the transaction in PostgreSQL, and the owner could not be looked up in
    // it.
    QSqlQuery added = run(m_db,
                          QStringLiteral("INSERT INTO skladix_barcodes (barcode, code) VALUES (?, ?) "
                                         "ON CONFLICT (barcode) DO NOTHING"),
                          {barcode, code});
    if (added.numRowsAffected() != 1)
        barcodeTakenElsewhere(barcode);
    servernotify::announce(m_db, {{}, false, false, false, true});
    transaction.commit();
    m_barcodes.attach(code, barcode);
}

void ServerStorage::detachBarcode(const QString& barcode)
{
    if (m_barcodesUnread)
        throw SkladixError(QStringLiteral("Штрихкоды не изменены: они не были прочитаны с сервера"));
    const auto owner = m_barcodes.owner(barcode);
    if (!owner)
        return;
    Transaction transaction(m_db);
    // The code is in the WHERE so that only the pair this till knows is deleted: if another till
    // has moved the barcode from goods 7 to goods 9, no row matches and the index is corrected
    // instead.
    QSqlQuery removed =
        run(m_db, QStringLiteral("DELETE FROM skladix_barcodes WHERE barcode = ? AND code = ?"),
            {barcode, *owner});
    if (removed.numRowsAffected() != 1)
        barcodeTakenElsewhere(barcode);
    servernotify::announce(m_db, {{}, false, false, false, true});
    transaction.commit();
    m_barcodes.detach(barcode);
}

void ServerStorage::changeStock(AppState& state, const StockChange& change)
{
    servergoods::changeStock(m_db, state, change);
}

void ServerStorage::importGoods(AppState& state, const GoodsImport& goods)
{
    servergoods::importGoods(m_db, state, goods);
}

std::optional<std::vector<Movement>> ServerStorage::readMovements() const
{
    std::vector<Movement> movements;
    try {
        QSqlQuery rows = run(m_db, QStringLiteral("SELECT %1 FROM skladix_movements ORDER BY position")
                                       .arg(serverschema::MovementColumns));
        while (rows.next()) {
            Movement m;
            // In the order of MovementColumns, so that column n lands in fields[n].
            QString* fields[] = {&m.date,   &m.time,  &m.kind,  &m.code,     &m.change,
                                 &m.before, &m.after, &m.price, &m.document, &m.reason};
            for (int column = 0; column < 10; ++column)
                *fields[column] = rows.value(column).toString();
            movements.push_back(std::move(m));
        }
    } catch (const SkladixError&) {
        return std::nullopt;
    }
    return movements;
}

// Returns nothing both for an empty table and for a failed read, while readMovements gives an
// empty list for an empty table.
std::optional<std::vector<ReceivingLine>> ServerStorage::readReceivings() const
{
    try {
        auto lines = serverrows::receivings(m_db);
        if (!lines.empty())
            return lines;
    } catch (const SkladixError&) {
    }
    return std::nullopt;
}
