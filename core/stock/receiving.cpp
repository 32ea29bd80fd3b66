/*
 * Drafts, checks and posts receiving documents, and reads posted ones back. check runs lineProblem
 * over the lines with a running stock per item, and post calls check first, so its later steps can
 * rely on existing items and on numbers that parse and fit. post then changes the items in the
 * application state and gathers the movements, the document lines and the items as they were into
 * one change, handed to storage in a single call. A draft from fromReorder meets the same check
 * when posted.
 */
#include "stock/receiving.h"

#include "reports/reorder_build.h"
#include "reports/reorder_texts.h"
#include "stock/receiving_file.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/error.h"
#include "store/goods_record.h"
#include "store/numbers.h"
#include "store/storage.h"

#include <QCollator>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace receiving {

namespace {

// Null unless the code is a whole number of at least 1, within both the item count and the table,
// and its item is not marked deleted.
const GoodsItem* itemOf(const AppState& state, const QString& code)
{
    const auto c = numbers::parseWhole(code.trimmed());
    if (!c || *c < 1 || *c >= state.GoodsCount || size_t(*c) >= state.GoodsTable.size())
        return nullptr;
    const GoodsItem& item = state.GoodsTable[size_t(*c)];
    return item.Category == GoodsItem::DeletedMark ? nullptr : &item;
}

// The price as the goods file keeps it: the general form of the typed number.
QString priceText(const QString& typed)
{
    const auto price = numbers::parseNumber(typed);
    return price ? numbers::general(*price) : QString();
}

// Returns the first problem of a line, or an empty text. `stock` carries the quantity of each item
// from line to line, so an item named twice is checked on its joint total: 95 on hand with lines
// of 3 and 4 is tested as 98, then as 102.
QString lineProblem(const AppState& state, const Line& line, std::map<qint32, qint64>& stock)
{
    const GoodsItem* item = itemOf(state, line.code);
    if (!item)
        return QStringLiteral("нет товара с кодом «%1»").arg(line.code);
    const auto qty = numbers::parseWhole(line.qty);
    if (!qty || *qty < 1)
        return QStringLiteral("количество «%1» не является целым числом больше 0").arg(line.qty);
    if (!line.price.trimmed().isEmpty()) {
        const auto price = numbers::parseNumber(line.price);
        if (!price || *price < 0)
            return QStringLiteral("цена «%1» не является числом не меньше 0").arg(line.price);
        if (numbers::general(*price).size() > goodsrecord::PurchasePrice.chars())
            return QStringLiteral("цена «%1» не поместится в базу (не более %2 знаков)")
                .arg(line.price)
                .arg(goodsrecord::PurchasePrice.chars());
    }
    const qint32 code = numbers::toWhole(item->Code);
    // The stock on hand is taken only at the first line of an item; taking it again would lose the
    // quantities already added.
    if (!stock.count(code)) {
        const auto onHand = numbers::parseWhole(item->Qty);
        if (!onHand)
            return QStringLiteral("остаток «%1» товара «%2» не является целым числом")
                .arg(item->Qty, item->Name);
        stock[code] = *onHand;
    }
    stock[code] += *qty;
    if (QString::number(stock[code]).size() > goodsrecord::Qty.chars())
        return QStringLiteral("остаток товара «%1» не поместится в базу (не более %2 знаков)")
            .arg(item->Name)
            .arg(goodsrecord::Qty.chars());
    return {};
}

bool samePrice(const QString& a, const QString& b)
{
    const auto x = numbers::parseNumber(a);
    const auto y = numbers::parseNumber(b);
    // Two numbers are compared by value, so 12.5 and 12.50 match; otherwise the trimmed texts must
    // be equal.
    return x && y ? *x == *y : a.trimmed() == b.trimmed();
}

} // namespace

size_t addLine(std::vector<Line>& lines, const Line& line)
{
    // Looks from the last line back for one with the same code and price and adds the quantity
    // there, 2 and 3 becoming 5. The index returned is that of the line changed or appended.
    for (size_t i = lines.size(); i-- > 0;) {
        Line& l = lines[i];
        if (l.code != line.code || !samePrice(l.price, line.price))
            continue;
        const auto had = numbers::parseWhole(l.qty);
        const auto more = numbers::parseWhole(line.qty);
        // Quantities that are not whole numbers cannot be added up, so the new line is appended as
        // it is.
        if (!had || !more)
            break;
        l.qty = QString::number(qint64(*had) + *more);
        return i;
    }
    lines.push_back(line);
    return lines.size() - 1;
}

std::vector<Posted> documents(const AppState& state)
{
    std::vector<Posted> posted;
    const auto lines = state.storage().readReceivings();
    if (!lines)
        return posted;
    for (const ReceivingLine& line : *lines) {
        // Only neighbouring lines are gathered, with the header taken from the first: numbers 1,
        // 1, 2 give two documents. The lines of one document must therefore stand together.
        if (posted.empty() || posted.back().number != line.number)
            posted.push_back({line.number,
                              line.date,
                              line.time,
                              line.supplier,
                              line.supplierDocument,
                              line.supplierDate,
                              {}});
        posted.back().lines.push_back(line);
    }
    return posted;
}

QString nextNumber(const std::vector<Posted>& posted)
{
    // The result is one past the highest number, so gaps stay unused: 1, 2 and 7 give 8. A number
    // that does not parse counts as 0, and an empty list gives 1.
    qint64 last = 0;
    for (const Posted& p : posted)
        last = std::max<qint64>(last, numbers::parseWhole(p.number).value_or(0));
    return QString::number(last + 1);
}

QStringList suppliers(const AppState& state, const std::vector<Posted>& posted)
{
    std::set<QString> names;
    for (qint32 code = 1; code < state.GoodsCount && size_t(code) < state.GoodsTable.size(); ++code) {
        const GoodsItem& item = state.GoodsTable[size_t(code)];
        if (item.Category != GoodsItem::DeletedMark && !item.Supplier.trimmed().isEmpty())
            names.insert(item.Supplier.trimmed());
    }
    for (const Posted& p : posted)
        if (!p.supplier.trimmed().isEmpty())
            names.insert(p.supplier.trimmed());
    // The set drops exact duplicates only, so spellings that differ in case both stay in the list.
    QStringList sorted(names.begin(), names.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(sorted.begin(), sorted.end(), collator);
    return sorted;
}

double total(const std::vector<ReceivingLine>& lines)
{
    double sum = 0;
    for (const ReceivingLine& l : lines)
        sum += numbers::parseNumber(l.qty).value_or(0) * numbers::parseNumber(l.price).value_or(0);
    return sum;
}

std::optional<QString> check(const AppState& state, const Document& document)
{
    if (document.supplier.trimmed().isEmpty())
        return QStringLiteral("Укажите поставщика");
    if (document.lines.empty())
        return QStringLiteral("В документе нет ни одной строки");
    std::map<qint32, qint64> stock;
    for (size_t i = 0; i < document.lines.size(); ++i) {
        const QString problem = lineProblem(state, document.lines[i], stock);
        // The problem text goes in last, so a place marker such as %1 inside it is not replaced.
        if (!problem.isEmpty())
            return QStringLiteral("Строка %1 документа: %2").arg(i + 1).arg(problem);
    }
    return std::nullopt;
}

QString post(AppState& state, const Document& document, const QDateTime& when)
{
    // Thrown before anything is changed, so a refused document leaves the items as they were.
    if (const auto problem = check(state, document))
        throw SkladixError(*problem);
    QString number = nextNumber(documents(state));
    const QString date = dateText(when);
    const QString time = timeText(when);
    QString reason = QStringLiteral("приход от ") + document.supplier.trimmed();
    if (!document.supplierDocument.trimmed().isEmpty())
        reason += QStringLiteral(", накл. ") + document.supplierDocument.trimmed();

    std::set<qint32> seen;
    Storage::StockChange change;
    change.addsToStock = true;
    for (const Line& line : document.lines) {
        const qint32 code = numbers::toWhole(itemOf(state, line.code)->Code);
        GoodsItem& item = state.item(code);
        // The item is kept as it stood before the document first changes it; a second line with
        // the same code would otherwise add a copy whose stock is already raised.
        if (seen.insert(code).second) {
            change.codes.push_back(code);
            change.asRead.push_back(item);
        }
        const qint64 qty = numbers::toWhole(line.qty);
        // Read afresh for each line, so repeated items chain: from 10, lines of 5 and 3 log 10 to
        // 15, then 15 to 18.
        const QString was = item.Qty;
        item.Qty = QString::number(qint64(numbers::toWhole(was)) + qty);
        // An empty price stands for the item's current purchase price, which the movement and the
        // document line then record.
        const QString price = line.price.trimmed().isEmpty() ? item.PurchasePrice : priceText(line.price);
        item.PurchasePrice = price;
        change.movements.push_back({date, time, movementkind::Receiving, item.Code, QString::number(qty), was,
                                    item.Qty, price, number, reason});
        change.receiving.push_back({number, date, time, document.supplier.trimmed(),
                                    document.supplierDocument.trimmed(), document.supplierDate, item.Code,
                                    item.Name, QString::number(qty), price});
    }
    state.storage().changeStock(state, change);
    return number;
}

Document fromReorder(const AppState& state, const QString& supplier)
{
    // The report's label for goods without a supplier becomes an empty name, which check refuses
    // until one is entered; the groups below are still matched by the label.
    Document document{supplier == reordertexts::NoSupplier ? QString() : supplier, {}, {}, {}};
    const reorder::Report report =
        reorder::build(state.GoodsTable, state.GoodsCount, false, {}, state.Currency);
    for (const reorder::Group& group : report.groups) {
        if (group.supplier != supplier)
            continue;
        for (const reorder::Line& line : group.lines) {
            const GoodsItem* item = itemOf(state, line.code);
            // Part units are rounded up, 2.3 giving 3, while an amount below 1, such as 0.4, is
            // left out.
            if (item && line.toOrder >= 1)
                document.lines.push_back(
                    {line.code, QString::number(qint64(std::ceil(line.toOrder))), item->PurchasePrice});
        }
    }
    return document;
}

} // namespace receiving
