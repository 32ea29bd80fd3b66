/*
 * Runs returns of sold goods against a data folder on disk. SetUp writes a goods file and a
 * four-record journal and opens them into an AppState. findSales picks a sale out of the journal,
 * and returnGoods takes that Sale and changes the stock, the journal and the movement log
 * together. The helpers read the files again from disk, so a test sees what was stored and not
 * just what AppState holds. A Sale is a snapshot: after a return it has to be found again before
 * the next one.
 */
#include "files/file_storage.h"
#include "stock/movement_log.h"
#include "stock/return_command.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"

#include <QFile>

namespace {

const QDateTime At(QDate(2024, 12, 21), QTime(9, 5, 7));

// The code is the second argument but the seventh field of the record; the category is fixed.
SaleRecord sold(const char* date, const char* code, const char* name, const char* qty, const char* price,
                const char* sum)
{
    return {date, "Молоко", name, qty, price, sum, code, "9"};
}

// Cheese (code 1, 10 on hand) sold 3 at 12,5 on the 20th and 1 on the 21st; bread (code 2) sold 2 on
// the 20th, of which one sale was struck out.
class ReturnTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        writeGoods({goods("Молоко", "Сыр", "10", "12,5", "11", "9"), goods("Молоко", "Хлеб", "4")});
        // The order matters, because the tests name sales by position 0 to 3. The struck-out date
        // keeps its ten characters: the underscore in front pushes the last digit out.
        writeFile(salesjournal::FileName,
                  salesjournal::encodeRecord(sold("20.12.2024", "1", "Сыр", "3", "12,5", "37,5")) +
                      salesjournal::encodeRecord(sold("_20.12.202", "2", "Хлеб", "2", "10", "20")) +
                      salesjournal::encodeRecord(sold("20.12.2024", "2", "Хлеб", "2", "10", "20")) +
                      salesjournal::encodeRecord(sold("21.12.2024", "1", "Сыр", "1", "12,5", "12,5")));
        ASSERT_TRUE(goodsfile::Open(state));
    }
    std::vector<SaleRecord> journal() const
    {
        std::vector<SaleRecord> out;
        const QByteArray bytes = readFile(salesjournal::FileName);
        for (qsizetype p = 0; p < bytes.size(); p += salesjournal::RecordSize)
            out.push_back(salesjournal::decodeRecord(bytes.constData() + p));
        return out;
    }
    std::vector<Movement> logged() const
    {
        // The file need not exist before the first movement, so a missing log reads as an empty
        // one.
        return QFile::exists(path(movementlog::FileName))
                   ? movementlog::decodeAll(readFile(movementlog::FileName))
                   : std::vector<Movement>{};
    }
    QString stock(qint32 code) const
    {
        // Codes start at 1 and records have no header before them, so code 2 begins at one
        // RecordSize.
        return goodsfile::decodeRecord(readFile(goodsfile::FileName).constData() +
                                       (code - 1) * goodsfile::RecordSize)
            .Qty;
    }

    AppState state{dir.path(), fileStorage(dir.path())};
};

} // namespace

TEST_F(ReturnTest, FindsTheLiveSalesOfTheDayByCodeOrName)
{
    // An empty text takes every live sale of the day, giving 0 and 2 but not the struck-out 1. A
    // name matches by a part of it and in either case: "хле" finds "Хлеб".
    const struct
    {
        QDate day;
        QString goods;
        std::vector<qint32> positions;
    } cases[] = {
        {QDate(2024, 12, 20), "", {0, 2}}, {QDate(2024, 12, 20), "1", {0}}, {QDate(2024, 12, 20), "хле", {2}},
        {QDate(2024, 12, 21), "Сыр", {3}}, {QDate(2024, 12, 19), "", {}},
    };
    for (const auto& c : cases) {
        std::vector<qint32> found;
        for (const returns::Sale& s : returns::findSales(state, c.day, c.goods))
            found.push_back(s.position);
        EXPECT_EQ(found, c.positions) << c.goods.toStdString();
    }
}

TEST_F(ReturnTest, ReturnsPartOfASaleAsANegativeSaleAndLogsIt)
{
    const returns::Sale sale = returns::findSales(state, QDate(2024, 12, 20), "1").at(0);
    // Two of the three pieces sold for 37,5 come to 25. The return below is made for 24, so the
    // sum entered is what gets journalled, not the computed one.
    EXPECT_EQ(returns::moneyFor(sale.record, 2), "25");
    returns::returnGoods(state, sale, 2, "24", At);

    EXPECT_EQ(state.GoodsTable[1].Qty, "12");
    EXPECT_EQ(stock(1), "12");
    ASSERT_EQ(journal().size(), 5u);
    // The return carries the date of At, not of the sale. Quantity and sum turn negative while the
    // price stays positive.
    EXPECT_EQ(journal().back(), (SaleRecord{"21.12.2024", "Молоко", "Сыр", "-2", "12,5", "-24", "1", "9"}));
    EXPECT_EQ(logged(),
              (std::vector<Movement>{{"21.12.2024", "09:05:07", movementkind::Return, "1", "2", "10", "12",
                                      "12,5", "1", "возврат по продаже от 20.12.2024"}}));

    // The rest of the sale, and no more, can follow.
    const returns::Sale again = returns::findSales(state, QDate(2024, 12, 20), "1").at(0);
    // A new search is needed, since the const `sale` still holds the figures from before: 3 sold,
    // 2 returned, 1 left.
    EXPECT_EQ(again.returned, 2);
    EXPECT_EQ(again.left(), 1);
    EXPECT_TRUE(returns::check(state, again, 2, "25"));
    returns::returnGoods(state, again, 1, "12,5", At);
    EXPECT_EQ(stock(1), "13");
    // A sale returned in full is still found, with nothing left.
    EXPECT_EQ(returns::findSales(state, QDate(2024, 12, 20), "1").at(0).left(), 0);
}

TEST_F(ReturnTest, RefusesWhatCannotBeReturnedAndChangesNothing)
{
    const returns::Sale sale = returns::findSales(state, QDate(2024, 12, 20), "1").at(0);
    const struct
    {
        qint64 qty;
        QString money;
        QString text;
    } cases[] = {
        {0, "0", "Количество возврата должно быть не меньше 1"},
        {4, "50", "Нельзя вернуть больше, чем продано: продано 3, уже возвращено 0"},
        {1, "много", "Сумма возврата «много» не является числом не меньше 0"},
        {1, "-5", "Сумма возврата «-5» не является числом не меньше 0"},
        {1, "123456", "Сумма возврата «123456» не поместится в журнал продаж (не более 5 знаков)"},
    };
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    const QByteArray journalBefore = readFile(salesjournal::FileName);
    for (const auto& c : cases) {
        try {
            returns::returnGoods(state, sale, c.qty, c.money, At);
            ADD_FAILURE() << "returned " << c.qty;
        } catch (const SkladixError& e) {
            // Refusals share one exception type, so only the text shows which rule stopped the
            // return.
            EXPECT_EQ(e.text(), c.text);
        }
    }
    // A sale that changed in the journal since it was found is not returned either.
    returns::Sale stale = sale;
    // The journal holds 37,5 at this position, so the record no longer matches. Quantity and money
    // are valid on their own, which leaves the mismatch as the reason to refuse.
    stale.record.Sum = "40";
    EXPECT_THROW(returns::returnGoods(state, stale, 1, "12,5", At), SkladixError);
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
    EXPECT_EQ(readFile(salesjournal::FileName), journalBefore);
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(state.GoodsTable[1].Qty, "10");
}
