#include "sales/receipt_commit.h"

#include "sales/sale_intent.h"

#include "store/app_state.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/goods_file.h"
#include "store/goods_record.h"
#include "store/journal_record.h"
#include "store/numbers.h"
#include "store/sales_journal.h"

#include <QFileInfo>

#include <limits>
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
    if (text.contains(u'E', Qt::CaseInsensitive))
        return false;
    const qsizetype comma = text.indexOf(u',');
    return comma >= 0 && comma <= chars;
}

QString lineProblem(const AppState& state, const ReceiptLine& line, std::vector<qint64>& stock)
{
    const auto code = numbers::parseWhole(line.Code);
    if (!code || *code < 1 || *code >= state.GoodsCount || size_t(*code) >= state.GoodsTable.size())
        return QStringLiteral("нет товара с кодом «%1»").arg(line.Code);
    const GoodsItem& item = state.GoodsTable[size_t(*code)];
    const auto qty = numbers::parseWhole(line.Qty);
    if (!qty)
        return QStringLiteral("количество «%1» не является целым числом").arg(line.Qty);
    qint64& onHand = stock[size_t(*code)];
    if (onHand == std::numeric_limits<qint64>::min()) {
        const auto stored = numbers::parseWhole(item.Qty);
        if (!stored)
            return QStringLiteral("остаток «%1» товара «%2» не является целым числом")
                .arg(item.Qty, item.Name);
        onHand = *stored;
    }
    onHand -= *qty;
    const QString newStock = QString::number(onHand);
    if (newStock.size() > StockChars)
        return QStringLiteral("остаток %1 товара «%2» не поместится в базу (не более %3 знаков)")
            .arg(newStock, item.Name)
            .arg(StockChars);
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

struct LineFailure
{
    QString text;
};

qint64 journalLength(const QString& dataDir)
{
    const QFileInfo journal(dataDir + u'/' + salesjournal::FileName);
    return journal.exists() ? journal.size() : -1;
}

// The stored count of the item's record in Base.db as it is now; 0 when the file does not hold it.
qint32 storedCountOf(const AppState& state, qint32 code)
{
    QFile file(state.dataPath(goodsfile::FileName));
    const qint64 position = qint64(code - 1) * goodsfile::RecordSize;
    // A file that cannot be opened holds no record, and the stock's rewrite fails in its turn.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(position))
        return 0;
    const auto record = fileio::read(file, goodsfile::RecordSize);
    if (!record)
        throw LineFailure{
            QStringLiteral("Ошибка ввода-вывода: не удалось прочитать файл %1").arg(goodsfile::FileName)};
    return record->size() == goodsfile::RecordSize ? goodsfile::storedCount(record->constData()) : 0;
}

// One line: the intent on disk, the stock lowered and rewritten, the journal record appended, the
// intent removed. When a write fails, both files go back as they were before the line, and so does
// the stock in memory.
void sellLine(AppState& state, const ReceiptLine& line, const QString& saleDate)
{
    const qint32 code = numbers::toWhole(line.Code);
    GoodsItem& item = state.item(code);
    const QString before = item.Qty;
    const QString after = QString::number(qint64(numbers::toWhole(item.Qty)) - numbers::toWhole(line.Qty));
    const saleintent::Intent intent{code, before, after, journalLength(state.dataDir),
                                    storedCountOf(state, code)};
    if (!saleintent::write(state.dataDir, intent))
        throw LineFailure{
            QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1").arg(saleintent::FileName)};

    item.Qty = after;
    state.EditCode = code;
    try {
        goodsfile::Reg(state);
        const SaleRecord record{saleDate,   item.Category, line.Name, line.Qty,
                                line.Price, line.Sum,      line.Code, item.PurchasePrice};
        salesjournal::AppendSale(state.dataDir, record);
    } catch (const SkladixError& e) {
        item.Qty = before;
        if (saleintent::takeBack(state.dataDir, intent))
            throw LineFailure{e.text()};
        state.saleUnsettled = true;
        throw LineFailure{e.text() +
                          QStringLiteral("; строку не удалось отменить в файлах, её продажа будет "
                                         "завершена или отменена при следующем запуске программы")};
    }
    // The line is sold. An intent left behind is settled as sold at the next start.
    saleintent::remove(state.dataDir);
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

void commit(AppState& state, const QString& saleDate)
{
    if (const auto problem = check(state))
        throw SkladixError(*problem);
    // A line still to be taken back is settled only at start-up, which reads the goods again from the
    // mended files. The intent of a line that was sold but could not be removed is removed now.
    if (state.saleUnsettled || (saleintent::pending(state.dataDir) && !saleintent::clearSold(state.dataDir)))
        throw SkladixError(
            QStringLiteral("Прерванная продажа не завершена (файл %1): перезапустите программу")
                .arg(saleintent::FileName));
    size_t sold = 0;
    try {
        for (; sold < state.Receipt.size(); ++sold)
            sellLine(state, state.Receipt[sold], saleDate);
    } catch (const LineFailure& failure) {
        state.Receipt.erase(state.Receipt.begin(), state.Receipt.begin() + qsizetype(sold));
        const QString done = sold == 0 ? QStringLiteral("Ничего не продано.")
                                       : QStringLiteral("Строки до неё проданы и убраны из чека.");
        throw SkladixError(QStringLiteral("Продажа остановлена на строке %1 чека: %2. %3")
                               .arg(sold + 1)
                               .arg(failure.text, done));
    }
    state.Receipt.clear();
}

} // namespace receipt
