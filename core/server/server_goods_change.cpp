/*
 * Applies changes of many goods to the server, with this till's table as the source of the new
 * values: the table already holds the edit when a call begins, and the items as read come along as
 * the base to compare with. Every path opens a transaction, locks the journal, merges item by item
 * under row locks, stores the results, announces them and commits. A failure therefore has two
 * things to undo, the transaction and the table. The stock change and the import copy merged items
 * into the table only after the commit, while the batch does so as it goes.
 */
#include "server/server_goods_change.h"

#include "server/goods_merge.h"
#include "server/server_notify.h"
#include "server/server_query.h"
#include "server/server_rows.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/goods_put_back.h"
#include "store/numbers.h"

#include <QSqlQuery>

using serverdb::run;
using serverdb::single;
using serverdb::Transaction;

namespace servergoods {

namespace {

SkladixError goodsGone(qint32 code)
{
    return SkladixError(QStringLiteral("Ошибка сервера базы данных: нет товара с кодом %1").arg(code));
}

// Sales lock the journal first, and so does every change here: the journal's and the movement
// log's positions are taken in turn, and a change never waits on a sale that waits on it.
void lockJournal(const QSqlDatabase& db)
{
    // EXCLUSIVE mode conflicts with itself and with writers but lets plain SELECTs through.
    // PostgreSQL holds it until the transaction ends and refuses LOCK TABLE outside one, so a
    // Transaction must already be open here.
    run(db, QStringLiteral("LOCK TABLE skladix_journal IN EXCLUSIVE MODE"));
}

struct Merged
{
    std::optional<GoodsItem> item; // nothing when both tills changed the same text
    GoodsItem stored;
    bool changedElsewhere = false;
};

// The stored item of the code, its row locked, with this till's change on top.
Merged lockAndMerge(const QSqlDatabase& db, AppState& state, qint32 code, const GoodsItem& asRead,
                    bool addsToStock)
{
    // The row lock keeps the row from changing between this comparison and the write that follows
    // in the same transaction.
    const auto stored = serverrows::lockGoods(db, code);
    if (!stored)
        throw goodsGone(code);
    // Both the item as read and the table's item go through asStored, so that they are compared
    // with the row in the same form; otherwise a mere difference of form would count as a change
    // made elsewhere.
    const GoodsItem read = serverrows::asStored(asRead);
    return {goodsmerge::merge(read, serverrows::asStored(state.item(code)), *stored, addsToStock), *stored,
            *stored != read};
}

// A change refused: the table put back (its items as read) with this one as stored now.
[[noreturn]] void refuse(AppState& state, goodsputback::Guard& guard, const std::vector<qint32>& codes,
                         const std::vector<GoodsItem>& reads, bool takeOutNew, qint32 code,
                         const GoodsItem& stored, const QString& message)
{
    // The guard is dismissed before the explicit put-back, so that it does not act again during
    // unwinding and overwrite the stored item assigned below.
    guard.done();
    goodsputback::putBack(state, codes, reads, takeOutNew);
    state.item(code) = stored;
    throw SkladixError(message);
}

// The movements of an item whose stock another till changed by `shift` in between.
void shiftStocks(std::vector<Movement>& movements, qint32 code, qint64 shift)
{
    // A stock text that is not a whole number is left as it is. With a shift of -3, a movement
    // from 10 to 15 becomes one from 7 to 12: the moved quantity stays 5.
    const auto moved = [shift](QString& stock) {
        if (const auto value = numbers::parseWhole(stock))
            stock = QString::number(qint64(*value) + shift);
    };
    for (Movement& m : movements) {
        if (numbers::parseWhole(m.code) != code)
            continue;
        moved(m.before);
        moved(m.after);
    }
}

// Keeps one transaction open across all calls of rewrite. Destroying the object without a
// successful finish rolls back every row written so far.
class Rewrite : public Storage::GoodsRewrite
{
public:
    Rewrite(const QSqlDatabase& db, AppState& state) : m_db(db), m_state(state), m_transaction(db)
    {
        // The transaction has already begun here, since the members are initialised before the
        // constructor's body runs.
        lockJournal(db);
    }
    void rewrite(qint32 code, const GoodsItem& asRead) override
    {
        std::optional<Merged> merged;
        try {
            merged = lockAndMerge(m_db, m_state, code, asRead, false);
            if (merged->item)
                serverrows::storeGoods(m_db, code, *merged->item);
        } catch (const SkladixError&) {
            // Only the item at hand is restored in the table; the rows of earlier calls are undone
            // on the server when the transaction rolls back.
            m_state.item(code) = asRead;
            throw;
        }
        if (!merged->item) {
            m_state.item(code) = merged->stored;
            throw SkladixError(
                QStringLiteral("Категория не переименована: товар «%1» изменён на другой кассе. "
                               "Список товаров обновлён: повторите переименование")
                    .arg(asRead.Name));
        }
        if (merged->changedElsewhere)
            m_state.item(code) = *merged->item;
        m_rewritten.push_back(code);
    }
    void finish() override
    {
        servernotify::announce(m_db, {m_rewritten});
        m_transaction.commit();
    }
    bool keepsEarlier() const override { return false; }

private:
    QSqlDatabase m_db;
    AppState& m_state;
    Transaction m_transaction;
    std::vector<qint32> m_rewritten;
};

} // namespace

std::unique_ptr<Storage::GoodsRewrite> rewriteBatch(const QSqlDatabase& db, AppState& state)
{
    return std::make_unique<Rewrite>(db, state);
}

void changeStock(const QSqlDatabase& db, AppState& state, const Storage::StockChange& change)
{
    // The loop below indexes both lists with the same i, so their lengths must agree.
    if (change.asRead.size() != change.codes.size())
        throw SkladixError(QStringLiteral("Ошибка сервера базы данных: изменение без прочитанных товаров"));
    // Declared outside the transaction's block, so on an exception the transaction is rolled back
    // first and the table is put back after it.
    goodsputback::Guard guard(state, change.codes, change.asRead, false);
    Storage::StockChange stored = change;
    std::vector<std::pair<qint32, GoodsItem>> elsewhere;
    {
        Transaction transaction(db);
        lockJournal(db);
        if (!change.receiving.empty()) {
            // Held until the commit, this lock keeps another till from adding a document of the
            // same number between the count and appendReceivings.
            run(db, QStringLiteral("LOCK TABLE skladix_receivings IN EXCLUSIVE MODE"));
            const QString number = change.receiving.front().number;
            if (single(db, QStringLiteral("SELECT count(*) FROM skladix_receivings WHERE number = ?"),
                       {number})
                    .toLongLong() != 0)
                throw SkladixError(
                    QStringLiteral("Приходный документ № %1 не проведён: документ с этим "
                                   "номером уже провела другая касса. Проведите документ ещё раз")
                        .arg(number));
        }
        for (size_t i = 0; i < change.codes.size(); ++i) {
            const qint32 code = change.codes[i];
            const Merged merged = lockAndMerge(db, state, code, change.asRead[i], change.addsToStock);
            if (!merged.item)
                refuse(state, guard, change.codes, change.asRead, false, code, merged.stored,
                       QStringLiteral("Остатки не изменены: товар «%1» изменён на другой кассе. Список "
                                      "товаров обновлён: проверьте документ и повторите")
                           .arg(change.asRead[i].Name));
            // The movements were worked out from the stock as read. If 10 was read, 5 are received
            // and the row now says 7, the shift is 7 - 10 = -3, and the movement is logged as 7 to
            // 12.
            if (change.addsToStock) {
                const auto was = numbers::parseWhole(serverrows::asStored(change.asRead[i]).Qty);
                const auto now = numbers::parseWhole(merged.stored.Qty);
                if (was && now && *was != *now)
                    shiftStocks(stored.movements, code, qint64(*now) - *was);
            }
            serverrows::storeGoods(db, code, *merged.item);
            if (merged.changedElsewhere)
                elsewhere.emplace_back(code, *merged.item);
        }
        serverrows::appendJournal(db, stored.journal);
        if (!stored.receiving.empty())
            serverrows::appendReceivings(db, stored.receiving);
        serverrows::appendMovements(db, stored.movements);
        servernotify::announce(db, {change.codes, false, false, !stored.journal.empty()});
        transaction.commit();
    }
    // From here the change is committed, so the table must keep its new values.
    guard.done();
    for (const auto& [code, item] : elsewhere)
        state.item(code) = item;
}

// Expects the updated goods first in goods.codes, paired with asRead, and the new goods after
// them; a code past the end of asRead is a new one.
void importGoods(const QSqlDatabase& db, AppState& state, const Storage::GoodsImport& goods)
{
    goodsputback::Guard guard(state, goods.codes, goods.asRead, true);
    const size_t updates = std::min(goods.asRead.size(), goods.codes.size());
    std::vector<Movement> movements = goods.movements;
    std::vector<std::pair<qint32, GoodsItem>> elsewhere;
    {
        Transaction transaction(db);
        lockJournal(db);
        // Keeps other tills from inserting goods between reading the largest code and the inserts
        // below, which rely on next staying free.
        run(db, QStringLiteral("LOCK TABLE skladix_goods IN EXCLUSIVE MODE"));
        // The first free code on the server, 1 for an empty table.
        const qint32 next =
            single(db, QStringLiteral("SELECT coalesce(max(code), 0) + 1 FROM skladix_goods")).toInt();
        if (goods.codes.size() > updates) {
            // Goods other tills added since this till read them come in before the new ones, which
            // move to the codes after them.
            const qint32 firstNew = goods.codes[updates];
            // The server holds fewer goods than this till had read, so a code below the new ones
            // has no row.
            if (next < firstNew)
                throw goodsGone(next);
            // The sum is the table's size after the move. With firstNew 101, next 105 and a
            // GoodsCount of 111, four goods come in and the count to check is 115.
            if (next - firstNew + qint64(state.GoodsCount) > goodsfile::GoodsCountLimit)
                throw SkladixError(QStringLiteral("Импорт не выполнен: с товарами, добавленными на других "
                                                  "кассах, новые товары не поместятся в базу"));
            if (next > firstNew) {
                // The new goods are set aside before the table is cut back to firstNew. In the
                // example above, codes 101 to 104 are filled from the server and the ten new goods
                // become 105 to 114.
                std::vector<GoodsItem> added(state.GoodsTable.begin() + firstNew, state.GoodsTable.end());
                state.GoodsTable.resize(size_t(firstNew));
                for (qint32 code = firstNew; code < next; ++code) {
                    const auto other = serverrows::lockGoods(db, code);
                    if (!other)
                        throw goodsGone(code);
                    state.GoodsTable.push_back(*other);
                }
                for (GoodsItem& item : added) {
                    // An item's code is its index in the table, which is the size just before it
                    // is appended.
                    item.Code = QString::number(state.GoodsTable.size());
                    state.GoodsTable.push_back(item);
                }
                state.GoodsCount = qint32(state.GoodsTable.size());
                for (Movement& m : movements) {
                    const auto code = numbers::parseWhole(m.code);
                    // Movements of new goods move by the same distance as the goods; those of
                    // updated goods lie below firstNew and keep their codes.
                    if (code && *code >= firstNew)
                        m.code = QString::number(qint64(*code) + (next - firstNew));
                }
            }
        }
        for (size_t i = 0; i < updates; ++i) {
            const qint32 code = goods.codes[i];
            const Merged merged = lockAndMerge(db, state, code, goods.asRead[i], false);
            if (!merged.item)
                refuse(state, guard, goods.codes, goods.asRead, true, code, merged.stored,
                       QStringLiteral("Импорт не выполнен: товар «%1» изменён на другой кассе. Список "
                                      "товаров обновлён: повторите импорт")
                           .arg(goods.asRead[i].Name));
            serverrows::storeGoods(db, code, *merged.item);
            if (merged.changedElsewhere)
                elsewhere.emplace_back(code, *merged.item);
        }
        // New goods start at next in the table by now: either no other till had added any, or the
        // block above moved them there.
        for (qint32 code = next; code < state.GoodsCount; ++code)
            serverrows::insertGoods(db, code, state.GoodsTable[size_t(code)], state.GoodsCount);
        // The file program writes the whole goods file anew, every record with the new count.
        run(db, QStringLiteral(
                    "UPDATE skladix_goods SET stored_count = (SELECT max(code) + 1 FROM skladix_goods)"));
        if (!movements.empty())
            serverrows::appendMovements(db, movements);
        // Only the updated codes are taken from goods.codes, because its new codes may be out of
        // date after the move; the new goods are listed by their final codes.
        std::vector<qint32> changed(goods.codes.begin(), goods.codes.begin() + std::ptrdiff_t(updates));
        for (qint32 code = next; code < state.GoodsCount; ++code)
            changed.push_back(code);
        servernotify::announce(db, {changed});
        transaction.commit();
    }
    guard.done();
    for (const auto& [code, item] : elsewhere)
        state.item(code) = item;
}

} // namespace servergoods
