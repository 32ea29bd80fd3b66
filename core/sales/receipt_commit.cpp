/*
 * Sells the open receipt in two passes. The first runs through the lines in order, counting stock
 * down in a scratch table, and finds the first line that cannot be stored; the second works out
 * the stock before and after each line and hands the whole list to the storage. Lines reported as
 * sold leave the receipt even when a later one fails.
 */
#include "sales/receipt_commit.h"

#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_record.h"
#include "store/journal_record.h"
#include "store/numbers.h"

#include <limits>
#include <map>
#include <vector>

namespace receipt {

namespace {

// What the goods file keeps of a stock, and the journal of a quantity, a price and a sum.
constexpr qsizetype StockChars = goodsrecord::Qty.chars();
constexpr qsizetype QtyChars = journalrecord::Qty.chars();
constexpr qsizetype PriceChars = journalrecord::Price.chars();
constexpr qsizetype SumChars = journalrecord::Sum.chars();

// Whether a number text cut to its field keeps its whole-number part, losing decimals at most.
bool keepsWholePart(const QString& text, qsizetype chars)
{
    if (text.size() <= chars)
        return true;
    // Cutting the end of a text such as 1,5E+20 would drop the exponent and change the size of the
    // number.
    if (text.contains(u'E', Qt::CaseInsensitive))
        return false;
    // The comma's index is the count of characters before it. In a field of 5, 12345,67 keeps
    // 12345, while 123456,7 would lose a digit; a long text without a comma would lose whole
    // digits too.
    const qsizetype comma = text.indexOf(u',');
    return comma >= 0 && comma <= chars;
}

// Returns the first problem of the line, or an empty text. It also lowers the item's entry in
// stock, so the lines have to be passed in receipt order, each once.
QString lineProblem(const AppState& state, const ReceiptLine& line, std::vector<qint64>& stock)
{
    const auto code = numbers::parseWhole(line.Code);
    // Both bounds are needed before the code may index the goods table and the stock vector; code
    // 0 is refused.
    if (!code || *code < 1 || *code >= state.GoodsCount || size_t(*code) >= state.GoodsTable.size())
        return QStringLiteral("нет товара с кодом «%1»").arg(line.Code);
    const GoodsItem& item = state.GoodsTable[size_t(*code)];
    const auto qty = numbers::parseWhole(line.Qty);
    if (!qty)
        return QStringLiteral("количество «%1» не является целым числом").arg(line.Qty);
    qint64& onHand = stock[size_t(*code)];
    // The lowest 64-bit value marks a code not yet named. Only then is the stored quantity parsed;
    // later lines go on from the remainder.
    if (onHand == std::numeric_limits<qint64>::min()) {
        const auto stored = numbers::parseWhole(item.Qty);
        if (!stored)
            return QStringLiteral("остаток «%1» товара «%2» не является целым числом")
                .arg(item.Qty, item.Name);
        onHand = *stored;
    }
    onHand -= *qty;
    // Only the length of the remainder is tested, not its sign: 3 less 5 gives -2, which takes two
    // characters.
    const QString newStock = QString::number(onHand);
    if (newStock.size() > StockChars)
        return QStringLiteral("остаток %1 товара «%2» не поместится в базу (не более %3 знаков)")
            .arg(newStock, item.Name)
            .arg(StockChars);
    // A quantity has to fit uncut, since it is a whole number with no decimals to lose, unlike the
    // price and sum below.
    if (line.Qty.size() > QtyChars)
        return QStringLiteral("количество «%1» не поместится в журнал продаж (не более %2 знаков)")
            .arg(line.Qty)
            .arg(QtyChars);
    if (!keepsWholePart(line.Price, PriceChars))
        return QStringLiteral("цена «%1» не поместится в журнал продаж (не более %2 знаков)")
            .arg(line.Price)
            .arg(PriceChars);
    if (!keepsWholePart(line.Sum, SumChars))
        return QStringLiteral("сумма «%1» не поместится в журнал продаж (не более %2 знаков)")
            .arg(line.Sum)
            .arg(SumChars);
    return {};
}

} // namespace

std::optional<QString> check(const AppState& state)
{
    // Stock as the lines before have left it, per code; unset until a line names the code.
    std::vector<qint64> stock(state.GoodsTable.size(), std::numeric_limits<qint64>::min());
    for (size_t i = 0; i < state.Receipt.size(); ++i) {
        const QString problem = lineProblem(state, state.Receipt[i], stock);
        if (!problem.isEmpty())
            return QStringLiteral("Строка %1 чека: %2").arg(i + 1).arg(problem);
    }
    return std::nullopt;
}

namespace {

// The lines as the store sells them: the same item on several lines is counted down once per line.
std::vector<Storage::SaleLine> saleLines(const AppState& state, const QString& saleDate,
                                         const QString& saleTime)
{
    std::vector<Storage::SaleLine> lines;
    std::map<qint32, QString> stock;
    for (const ReceiptLine& line : state.Receipt) {
        const qint32 code = numbers::toWhole(line.Code);
        const GoodsItem& item = state.GoodsTable[size_t(code)];
        const auto known = stock.find(code);
        // The first line of an item starts from the table's quantity, later ones from what the
        // line before left: with 10 in stock, lines of 3 and 2 give 10 to 7, then 7 to 5.
        const QString before = known == stock.end() ? item.Qty : known->second;
        const QString after = QString::number(qint64(numbers::toWhole(before)) - numbers::toWhole(line.Qty));
        stock[code] = after;
        // Name, price and sum come from the receipt line, category and purchase price from the
        // goods table. The movement carries the quantity negated, so a sale of 3 is logged as -3.
        lines.push_back({code,
                         before,
                         after,
                         {saleDate, item.Category, line.Name, line.Qty, line.Price, line.Sum, line.Code,
                          item.PurchasePrice},
                         {saleDate,
                          saleTime,
                          movementkind::Sale,
                          line.Code,
                          QString::number(-qint64(numbers::toWhole(line.Qty))),
                          before,
                          after,
                          line.Price,
                          {},
                          QStringLiteral("по чеку")}});
    }
    return lines;
}

} // namespace

void commit(AppState& state, const QString& saleDate, const QString& saleTime)
{
    // Has to come before saleLines, which indexes the goods table by code without testing it
    // again.
    if (const auto problem = check(state))
        throw SkladixError(*problem);
    const Storage::Sold sold = state.storage().sell(state, saleLines(state, saleDate, saleTime));
    // Done before the failure is raised, so that a repeated commit begins with the line that
    // failed.
    state.Receipt.erase(state.Receipt.begin(), state.Receipt.begin() + qsizetype(sold.lines));
    if (!sold.failure)
        return;
    const QString done = sold.lines == 0 ? QStringLiteral("Ничего не продано.")
                                         : QStringLiteral("Строки до неё проданы и убраны из чека.");
    throw SkladixError(QStringLiteral("Продажа остановлена на строке %1 чека: %2. %3")
                           .arg(sold.lines + 1)
                           .arg(*sold.failure, done));
}

} // namespace receipt
