/*
 * Finds past sales in the journal and takes goods back against them. A search decodes the journal
 * and joins each sale with the total of its earlier returns, summed from the movement log by
 * document number. Making a return checks the request, reads the journal and log again to be sure
 * the sale is unchanged, edits the item in memory and hands the journal line and movement to
 * storage as one change. The movement written here is what the next search counts as returned.
 */
#include "stock/return_command.h"

#include "store/app_state.h"
#include "store/clock.h"
#include "store/error.h"
#include "store/goods_record.h"
#include "store/journal_record.h"
#include "store/numbers.h"
#include "store/sales_journal.h"
#include "store/storage.h"

#include <algorithm>
#include <functional>
#include <map>

namespace returns {

namespace {

// The journal record number counted from 1, so position 0 becomes "1". The value is widened before
// adding, so the largest qint32 does not overflow.
QString documentOf(qint32 position)
{
    return QString::number(qint64(position) + 1);
}

// What earlier returns took back, by the sale's document number.
std::map<QString, qint64> returnedBySale(const AppState& state)
{
    std::map<QString, qint64> returned;
    const auto log = state.storage().readMovements();
    if (!log)
        return returned;
    // Several returns of one sale share its document number and add up: 2 and then 1 give 3. A
    // change that does not parse adds 0.
    for (const Movement& m : *log)
        if (m.kind == movementkind::Return)
            returned[m.document] += numbers::parseWhole(m.change).value_or(0);
    return returned;
}

std::vector<Sale> salesOf(const AppState& state, const std::function<bool(const SaleRecord&)>& wanted)
{
    std::vector<Sale> sales;
    const auto journal = state.storage().readJournal();
    if (!journal)
        return sales;
    const auto returned = returnedBySale(state);
    // p counts the skipped records too, so a sale's position is its true place in the journal.
    for (qsizetype p = 0; p * salesjournal::RecordSize < journal->size(); ++p) {
        const SaleRecord record =
            salesjournal::decodeRecord(journal->constData() + p * salesjournal::RecordSize);
        const auto qty = numbers::parseWhole(record.Qty);
        // Returns sit in the journal with negative quantities, so this test also keeps them from
        // being offered as sales.
        if (salesjournal::isStruckOut(record.SaleDate) || !qty || *qty <= 0 || !wanted(record))
            continue;
        const auto back = returned.find(documentOf(qint32(p)));
        sales.push_back({qint32(p), record, *qty, back == returned.end() ? 0 : back->second});
    }
    return sales;
}

} // namespace

std::vector<Sale> findSales(const AppState& state, const QDate& day, const QString& goods)
{
    const QString date = day.toString(QStringLiteral("dd.MM.yyyy"));
    const QString text = goods.trimmed();
    return salesOf(state, [&](const SaleRecord& r) {
        return r.SaleDate == date &&
               (text.isEmpty() || r.Code == text || r.Name.contains(text, Qt::CaseInsensitive));
    });
}

QString moneyFor(const SaleRecord& sale, qint64 qty)
{
    const auto price = numbers::parseNumber(sale.Price);
    return price ? numbers::general(*price * double(qty)) : QString();
}

std::optional<QString> check(const AppState& state, const Sale& sale, qint64 qty, const QString& money)
{
    if (qty < 1)
        return QStringLiteral("Количество возврата должно быть не меньше 1");
    // With 5 sold and 2 already returned, left() is 3 and a return of 4 is refused.
    if (qty > sale.left())
        return QStringLiteral("Нельзя вернуть больше, чем продано: продано %1, уже возвращено %2")
            .arg(sale.sold)
            .arg(sale.returned);
    const auto sum = numbers::parseNumber(money);
    if (!sum || *sum < 0)
        return QStringLiteral("Сумма возврата «%1» не является числом не меньше 0").arg(money);
    // The journal holds the sum negated, so the minus sign takes one of the field's characters and
    // the message quotes one fewer.
    if (numbers::general(-*sum).size() > journalrecord::Sum.chars())
        return QStringLiteral("Сумма возврата «%1» не поместится в журнал продаж (не более %2 знаков)")
            .arg(money)
            .arg(journalrecord::Sum.chars() - 1);
    // Codes run from 1 to below GoodsCount; the table's own size is checked as well before it is
    // indexed.
    const auto code = numbers::parseWhole(sale.record.Code);
    if (!code || *code < 1 || *code >= state.GoodsCount || size_t(*code) >= state.GoodsTable.size())
        return QStringLiteral("Нет товара с кодом «%1»").arg(sale.record.Code);
    const GoodsItem& item = state.GoodsTable[size_t(*code)];
    const auto stock = numbers::parseWhole(item.Qty);
    if (!stock)
        return QStringLiteral("Остаток «%1» товара «%2» не является целым числом").arg(item.Qty, item.Name);
    if (QString::number(qint64(*stock) + qty).size() > goodsrecord::Qty.chars())
        return QStringLiteral("Остаток товара «%1» не поместится в базу (не более %2 знаков)")
            .arg(item.Name)
            .arg(goodsrecord::Qty.chars());
    return std::nullopt;
}

void returnGoods(AppState& state, const Sale& sale, qint64 qty, const QString& money, const QDateTime& when)
{
    if (const auto problem = check(state, sale, qty, money))
        throw SkladixError(*problem);
    // The sale and its earlier returns as they stand now, not as they were when found.
    const auto now = salesOf(state, [](const SaleRecord&) { return true; });
    const auto current =
        std::find_if(now.begin(), now.end(), [&](const Sale& s) { return s.position == sale.position; });
    // An equal returned figure means that the limit check() applied to the caller's copy still
    // holds. Another return of this sale made meanwhile changes the figure and stops this one.
    if (current == now.end() || current->record != sale.record || current->returned != sale.returned)
        throw SkladixError(QStringLiteral("Продажа в журнале изменилась после поиска. Найдите её заново"));

    // The conversions from here on rely on check() having found the code, the stock and the money
    // to be numbers.
    const qint32 code = numbers::toWhole(sale.record.Code);
    GoodsItem& item = state.item(code);
    // Copied before the edit, because the old record goes into asRead and its stock into the
    // movement.
    const GoodsItem before = item;
    item.Qty = QString::number(qint64(numbers::toWhole(before.Qty)) + qty);
    const QString date = dateText(when);
    Storage::StockChange change;
    change.codes = {code};
    change.asRead = {before};
    change.addsToStock = true;
    change.journal = {{date, sale.record.Category, sale.record.Name, QString::number(-qty), sale.record.Price,
                       numbers::general(-*numbers::parseNumber(money)), sale.record.Code,
                       sale.record.PurchasePrice}};
    change.movements = {{date, timeText(when), movementkind::Return, sale.record.Code, QString::number(qty),
                         before.Qty, item.Qty, sale.record.Price, documentOf(sale.position),
                         QStringLiteral("возврат по продаже от ") + sale.record.SaleDate}};
    state.EditCode = code;
    state.storage().changeStock(state, change);
}

} // namespace returns
