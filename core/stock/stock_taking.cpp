/*
 * Runs a stock count from the first entry to the posted movements. Typed text is resolved to an
 * item by find(), and the quantity is kept in the Count together with the stock at that moment, so
 * selling can go on while the count lasts. The table and the posting both derive the final stock
 * from that pair, which keeps what is shown and what is posted in step. Posting checks the whole
 * count first, then edits the items in memory and passes them to storage as one change.
 */
#include "stock/stock_taking.h"

#include "barcodes/barcode_commands.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/error.h"
#include "store/goods_record.h"
#include "store/numbers.h"
#include "store/storage.h"

#include <QCollator>
#include <algorithm>
#include <set>

namespace stocktaking {

namespace {

// Takes any number: the range is tested before the table is indexed, and 0 is not an item.
bool live(const AppState& state, qint32 code)
{
    return code >= 1 && code < state.GoodsCount && size_t(code) < state.GoodsTable.size() &&
           state.GoodsTable[size_t(code)].Category != GoodsItem::DeletedMark;
}

bool inCount(const AppState& state, const QString& category, qint32 code)
{
    return live(state, code) && (category.isEmpty() || state.GoodsTable[size_t(code)].Category == category);
}

// Nothing when the stock is not a whole number. The table is indexed unchecked, so the code must
// already be in range.
std::optional<qint64> stockOf(const AppState& state, qint32 code)
{
    return numbers::parseWhole(state.GoodsTable[size_t(code)].Qty);
}

// What the stock is to become: the counted quantity, less what went since it was counted.
std::optional<qint64> target(const AppState& state, qint32 code, const Counted& c)
{
    const auto now = stockOf(state, code);
    // Counted 10 with 12 in stock then and 9 now: 3 went since, so the stock becomes 7. When
    // either stock is unknown, the counted quantity is used as it is.
    if (c.stockAtCount && now)
        return c.qty - (*c.stockAtCount - *now);
    return c.qty;
}

QString valueText(qint64 difference, const QString& price, double& total)
{
    // A price that does not parse gives an empty cell and leaves the total as it was.
    const auto p = numbers::parseNumber(price);
    if (!p)
        return {};
    total += double(difference) * *p;
    return numbers::general(double(difference) * *p);
}

} // namespace

QStringList categories(const AppState& state)
{
    std::set<QString> names;
    for (qint32 code = 1; code < state.GoodsCount && size_t(code) < state.GoodsTable.size(); ++code)
        if (live(state, code))
            names.insert(state.GoodsTable[size_t(code)].Category);
    QStringList sorted(names.begin(), names.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(sorted.begin(), sorted.end(), collator);
    return sorted;
}

std::vector<qint32> goodsOf(const AppState& state, const QString& category)
{
    std::vector<qint32> codes;
    for (qint32 code = 1; code < state.GoodsCount && size_t(code) < state.GoodsTable.size(); ++code)
        if (inCount(state, category, code))
            codes.push_back(code);
    return codes;
}

std::optional<qint32> find(const AppState& state, const Count& count, const QString& typed)
{
    const QString text = typed.trimmed();
    // A barcode goes before an item code of the same digits. When its owner is outside this count,
    // the text is still tried as a code.
    if (const auto owner = barcodes::lookup(state, text); owner && inCount(state, count.category, *owner))
        return *owner;
    const auto code = numbers::parseWhole(text);
    if (!code || !inCount(state, count.category, *code))
        return std::nullopt;
    return *code;
}

void setCounted(Count& count, const AppState& state, qint32 code, qint64 qty)
{
    auto it = count.counted.find(code);
    // The stock is noted when a code is first entered; later entries change only the quantity.
    if (it == count.counted.end())
        it = count.counted.emplace(code, Counted{0, stockOf(state, code)}).first;
    it->second.qty = qty;
}

void addOne(Count& count, const AppState& state, qint32 code)
{
    const auto it = count.counted.find(code);
    setCounted(count, state, code, it == count.counted.end() ? 1 : it->second.qty + 1);
}

Table table(const AppState& state, const Count& count)
{
    Table t;
    for (const qint32 code : goodsOf(state, count.category)) {
        const GoodsItem& item = state.GoodsTable[size_t(code)];
        Row row{item.Code, item.Name, item.Qty, {}, {}, {}, {}, {}, {}, {}};
        if (const auto it = count.counted.find(code); it != count.counted.end()) {
            const Counted& c = it->second;
            row.counted = QString::number(c.qty);
            row.after = QString::number(*target(state, code, c));
            if (c.stockAtCount) {
                row.stockAtCount = QString::number(*c.stockAtCount);
                if (const auto now = stockOf(state, code))
                    row.soldSince = QString::number(*c.stockAtCount - *now);
                // Measured against the stock at the count, not the present one, so later sales do
                // not show up as a shortage. 10 counted against 12 gives -2, worth -10 at a price
                // of 5.
                const qint64 difference = c.qty - *c.stockAtCount;
                row.difference = QString::number(difference);
                row.purchaseValue = valueText(difference, item.PurchasePrice, t.purchase);
                row.retailValue = valueText(difference, item.RetailPrice, t.retail);
                t.differences += difference != 0;
            } else {
                // With no known stock there is nothing to subtract from, so the item counts as a
                // difference but adds no value to the totals.
                ++t.differences;
            }
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// Counts are numbered on from the last one in the movement log.
QString nextNumber(const AppState& state)
{
    // Stays 0 when there is no log or no count in it, so the first number is 1.
    qint64 last = 0;
    if (const auto log = state.storage().readMovements())
        for (const Movement& m : *log)
            if (m.kind == movementkind::Count)
                last = std::max<qint64>(last, numbers::parseWhole(m.document).value_or(0));
    return QString::number(last + 1);
}

std::optional<QString> check(const AppState& state, const Count& count)
{
    if (count.counted.empty())
        return QStringLiteral("Не подсчитано ни одного товара");
    for (const auto& [code, c] : count.counted) {
        if (!inCount(state, count.category, code))
            return QStringLiteral("Товар с кодом %1 удалён после подсчёта").arg(code);
        if (c.qty < 0)
            return QStringLiteral("Подсчитанное количество товара «%1» меньше 0")
                .arg(state.GoodsTable[size_t(code)].Name);
        // The length includes a minus sign, since the result falls below 0 when more went since
        // the count than was counted.
        if (QString::number(*target(state, code, c)).size() > goodsrecord::Qty.chars())
            return QStringLiteral("Остаток товара «%1» не поместится в базу (не более %2 знаков)")
                .arg(state.GoodsTable[size_t(code)].Name)
                .arg(goodsrecord::Qty.chars());
    }
    return std::nullopt;
}

qint32 post(AppState& state, const Count& count, const QDateTime& when)
{
    if (const auto problem = check(state, count))
        throw SkladixError(*problem);
    const QString number = nextNumber(state);
    const QString date = dateText(when);
    const QString time = timeText(when);
    Storage::StockChange change;
    // A count made against a known stock sets the stock less what was sold since, which is an
    // addition to whatever the stock is now.
    change.addsToStock = true;
    for (const auto& [code, c] : count.counted) {
        GoodsItem& item = state.item(code);
        const QString after = QString::number(*target(state, code, c));
        // Goods whose stock text stays the same get no movement and are not part of the change.
        if (after == item.Qty)
            continue;
        change.asRead.push_back(item);
        // One changed item whose stock was unknown at the count turns this off for the whole
        // change.
        change.addsToStock = change.addsToStock && c.stockAtCount;
        const auto was = numbers::parseWhole(item.Qty);
        change.codes.push_back(code);
        // item.Qty is still the old stock here, so it must be replaced only afterwards. Going from
        // 9 to 7 logs a change of -2; an old stock that is not a number leaves the change empty.
        change.movements.push_back(
            {date, time, movementkind::Count, item.Code,
             was ? QString::number(qint64(*numbers::parseWhole(after)) - *was) : QString(), item.Qty, after,
             item.PurchasePrice, number, QStringLiteral("подсчитано %1").arg(c.qty)});
        item.Qty = after;
    }
    // Nothing differed, so storage is not called and the number stays free, as numbers are taken
    // from the log.
    if (change.movements.empty())
        return 0;
    state.storage().changeStock(state, change);
    return qint32(change.movements.size());
}

} // namespace stocktaking
