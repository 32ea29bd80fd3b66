/*
 * Checks what receipt::commit does to the goods file, the sales journal, the goods table in memory
 * and the receipt itself. Each test loads two goods through the fixture, fills state.Receipt,
 * commits, and then compares whole files byte for byte with records encoded from the expected
 * values. Two parameterised suites cover stock arithmetic and lines refused before any write. The
 * later tests make a write fail or change Base.db between lines, and check that files, memory and
 * receipt still agree on which lines were sold.
 */
#include "files/file_storage.h"
#include "sales/receipt_commit.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"
#include "support/file_size_limit.h"

namespace {

// Ten characters, which is exactly what the date field holds, so the date reaches the journal
// uncut.
const QString Today = QStringLiteral("21.12.2024");

// The arguments follow the field order of ReceiptLine, since the braces fill it by position.
ReceiptLine line(const QString& code, const QString& name, const QString& qty, const QString& price,
                 const QString& sum)
{
    return {code, name, qty, price, sum};
}

// The date is always Today; code and purchase price come last, as in the record, while line()
// takes the code first.
SaleRecord sale(const QString& category, const QString& name, const QString& qty, const QString& price,
                const QString& sum, const QString& code, const QString& purchase)
{
    return {Today, category, name, qty, price, sum, code, purchase};
}

// load() must run before a test fills the receipt or calls goodsBytes(), because both rely on the
// goods table it reads in.
class ReceiptCommitTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};

    // A: code 1, 10 on hand; B: code 2, 4 on hand.
    void load(const QString& stockOfA = QStringLiteral("10"))
    {
        // Only the stock of A varies. The last values, 9 and 7, are the purchase prices the tests
        // expect in the journal.
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), stockOfA, "12,5", "11", "9"),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "4", "12,5", "11,5", "7")});
        // ASSERT_TRUE returns from the function it stands in, which is why load() has to be void.
        ASSERT_TRUE(goodsfile::Open(state));
    }

    // Base.db as it must read with these stocks of A and B.
    QByteArray goodsBytes(const QString& stockOfA, const QString& stockOfB) const
    {
        // Works on copies, so state stays as the commit left it. Every field but the stock comes
        // from the table in memory, so the result matches the file only where the two agree on the
        // rest.
        GoodsItem a = state.GoodsTable[1];
        GoodsItem b = state.GoodsTable[2];
        a.Qty = stockOfA;
        b.Qty = stockOfB;
        return goodsfile::encodeRecord(a, state.GoodsCount) + goodsfile::encodeRecord(b, state.GoodsCount);
    }

    // Returns the error text, or an empty string if the commit went through, so comparing with an
    // expected message also fails when nothing was thrown. Exceptions of other types pass through
    // and fail the test.
    QString commitError(const QString& date = Today)
    {
        try {
            receipt::commit(state, date);
        } catch (const SkladixError& e) {
            return e.text();
        }
        return {};
    }
};

TEST_F(ReceiptCommitTest, LowersTheStockRewritesTheRecordsAndJournalsEveryLineInOrder)
{
    load();
    state.Receipt = {line("1", "Сыр", "2", "12,5", "25"), line("2", "Кефир", "1", "12,5", "12,5")};

    receipt::commit(state, Today);

    // 10 - 2 for A and 4 - 1 for B.
    EXPECT_EQ(state.GoodsTable[1].Qty, "8");
    EXPECT_EQ(state.GoodsTable[2].Qty, "3");
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBytes("8", "3"));
    const QByteArray journal = readFile(salesjournal::FileName);
    // Comparing the whole file proves the order of the records and that nothing else was written.
    EXPECT_EQ(journal,
              salesjournal::encodeRecord(sale("Молоко", "Сыр", "2", "12,5", "25", "1", "9")) +
                  salesjournal::encodeRecord(sale("Молоко", "Кефир", "1", "12,5", "12,5", "2", "7")));
    // The date field as the layout has it: a length byte, then the ten characters.
    EXPECT_EQ(journal.at(0), 10);
    EXPECT_EQ(journal.mid(1, 10), "21.12.2024");
    EXPECT_TRUE(state.Receipt.empty());
}

TEST_F(ReceiptCommitTest, TakesCategoryAndPurchasePriceFromTheItemAtTheCommit)
{
    load();
    state.Receipt = {line("1", "Сыр старый", "1", "12,5", "12,5")};
    // Changed in memory only, after the line was made; Base.db still holds the old category and
    // purchase price, and that does not stop the sale. The journal takes these two from the table
    // but the name from the receipt line.
    state.GoodsTable[1].Category = QStringLiteral("Сыры");
    state.GoodsTable[1].PurchasePrice = QStringLiteral("9,5");

    receipt::commit(state, Today);

    EXPECT_EQ(readFile(salesjournal::FileName),
              salesjournal::encodeRecord(sale("Сыры", "Сыр старый", "1", "12,5", "12,5", "1", "9,5")));
}

struct StockCase
{
    const char* stock;
    const char* qty;
    const char* sum;
    const char* stockAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StockCase. A case prints as "2 - 5".
void PrintTo(const StockCase& c, std::ostream* os)
{
    *os << c.stock << " - " << c.qty;
}

class ReceiptStockTest : public ReceiptCommitTest, public testing::WithParamInterface<StockCase>
{
};

// The stock may go below zero, and a negative quantity raises it. B must stay at 4.
TEST_P(ReceiptStockTest, TheStockMovesByTheLineQuantityWithoutAStockCheck)
{
    const StockCase& c = GetParam();
    load(QString::fromUtf8(c.stock));
    state.Receipt = {line("1", "Сыр", c.qty, "12,5", c.sum)};

    receipt::commit(state, Today);

    EXPECT_EQ(state.GoodsTable[1].Qty, c.stockAfter);
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBytes(c.stockAfter, "4"));
    // The first sale creates the journal with exactly one record.
    EXPECT_EQ(readFile(salesjournal::FileName),
              salesjournal::encodeRecord(sale("Молоко", "Сыр", c.qty, "12,5", c.sum, "1", "9")));
}

// 2 - 5 gives -3, and 2 - (-2) gives 4. -9999 takes all five characters a stock may have, so it is
// the lowest that still fits.
INSTANTIATE_TEST_SUITE_P(Stocks, ReceiptStockTest,
                         testing::Values(StockCase{"2", "5", "62,5", "-3"}, StockCase{"2", "-2", "-25", "4"},
                                         StockCase{"0", "0", "0", "0"},
                                         StockCase{"-9999", "0", "0", "-9999"}));

TEST_F(ReceiptCommitTest, TheSameItemOnTwoLinesIsLoweredAndJournaledTwice)
{
    load();
    state.Receipt = {line("1", "Сыр", "2", "12,5", "25"), line("1", "Сыр", "3", "11", "33")};

    receipt::commit(state, Today);

    // The second line starts from the stock the first one left: 10 - 2 = 8, then 8 - 3 = 5.
    EXPECT_EQ(state.GoodsTable[1].Qty, "5");
    EXPECT_EQ(readFile(salesjournal::FileName).size(), 2 * salesjournal::RecordSize);
}

TEST_F(ReceiptCommitTest, TextsThatOnlyLoseDecimalsAreCut)
{
    load();
    state.Receipt = {line("1", "Сыр", "2", "617,283", "1234,566")};

    receipt::commit(state, Today);

    const SaleRecord stored = salesjournal::decodeRecord(readFile(salesjournal::FileName).constData());
    // Both fields hold six characters. 617,283 loses its last digit, and 1234,566 becomes 1234,5
    // rather than 1234,6: the text is cut, not rounded.
    EXPECT_EQ(stored.Price, "617,28");
    EXPECT_EQ(stored.Sum, "1234,5");
}

TEST_F(ReceiptCommitTest, AnEmptyReceiptWritesNothing)
{
    load();
    const QByteArray before = readFile(goodsfile::FileName);

    receipt::commit(state, Today);

    EXPECT_EQ(readFile(goodsfile::FileName), before);
    // Not even an empty journal is created.
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
}

struct CheckCase
{
    // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    const char* stockOfA;
    std::vector<ReceiptLine> lines;
    const char* error;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReceiptCheckTest : public ReceiptCommitTest, public testing::WithParamInterface<CheckCase>
{
};

// All lines are checked before the first is sold, so a bad second line leaves a good first one
// unsold too.
TEST_P(ReceiptCheckTest, ALineThatCannotBeSoldStopsTheSaleBeforeAnyWrite)
{
    const CheckCase& c = GetParam();
    load(QString::fromUtf8(c.stockOfA));
    state.Receipt = c.lines;
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    const std::vector<GoodsItem> tableBefore = state.GoodsTable;

    EXPECT_EQ(commitError(), QString::fromUtf8(c.error));

    EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
    EXPECT_EQ(state.GoodsTable, tableBefore);
    EXPECT_EQ(state.Receipt, c.lines);
}

// A line that can be sold. Put before a bad line, it would show up in the files if lines were sold
// as they were checked.
const ReceiptLine Fine = line("2", "Кефир", "1", "12,5", "12,5");

INSTANTIATE_TEST_SUITE_P(
    Lines, ReceiptCheckTest,
    testing::Values(
        CheckCase{"EmptyQuantity",
                  "10",
                  {Fine, line("1", "Сыр", "", "12,5", "12,5")},
                  "Строка 2 чека: количество «» не является целым числом"},
        CheckCase{"UnknownCode",
                  "10",
                  {line("3", "Хлеб", "1", "5", "5"), Fine},
                  "Строка 1 чека: нет товара с кодом «3»"},
        CheckCase{"StockNotWhole",
                  "2,5",
                  {Fine, line("1", "Сыр", "1", "12,5", "12,5")},
                  "Строка 2 чека: остаток «2,5» товара «Сыр» не является целым числом"},
        CheckCase{"StockTooLong",
                  "99999",
                  {line("1", "Сыр", "-1", "12,5", "-12,5")},
                  "Строка 1 чека: остаток 100000 товара «Сыр» не поместится в базу (не более 5 знаков)"},
        CheckCase{"StockTooLongAfterTheSecondLine",
                  "-9998",
                  {line("1", "Сыр", "1", "12,5", "12,5"), line("1", "Сыр", "1", "12,5", "12,5")},
                  "Строка 2 чека: остаток -10000 товара «Сыр» не поместится в базу (не более 5 знаков)"},
        CheckCase{"QuantityTooLong",
                  "10",
                  {line("1", "Сыр", "000002", "12,5", "25")},
                  "Строка 1 чека: количество «000002» не поместится в журнал продаж (не более 5 знаков)"},
        CheckCase{"PriceTooLong",
                  "10",
                  {Fine, line("1", "Сыр", "1", "1234567", "1234567")},
                  "Строка 2 чека: цена «1234567» не поместится в журнал продаж (не более 6 знаков)"},
        CheckCase{"SumOfAMillion",
                  "10",
                  {line("1", "Сыр", "8", "125000", "1000000")},
                  "Строка 1 чека: сумма «1000000» не поместится в журнал продаж (не более 6 знаков)"},
        CheckCase{"SumInExponentForm",
                  "10",
                  {line("1", "Сыр", "2", "1,5E20", "3,25E20")},
                  "Строка 1 чека: сумма «3,25E20» не поместится в журнал продаж (не более 6 знаков)"}),
    [](const testing::TestParamInfo<CheckCase>& tested) { return std::string(tested.param.name); });

TEST_F(ReceiptCommitTest, AJournalWriteFailingAtTheSecondLineKeepsTheFirstSoldAndOnlyTheRestInTheReceipt)
{
    load();
    const QByteArray earlier =
        salesjournal::encodeRecord(sale("Молоко", "Сыр", "1", "12,5", "12,5", "1", "9"));
    // Two records of 97 bytes fill the first 194, which sets where the limit below strikes.
    writeFile(salesjournal::FileName, earlier + earlier);
    const ReceiptLine second = line("1", "Сыр", "3", "12,5", "37,5");
    state.Receipt = {line("1", "Сыр", "2", "12,5", "25"), second};

    // Declared outside the block so that the limit is lifted before the files are checked and the
    // rest is sold.
    QString error;
    {
        // Room for the first new journal record (bytes 194 to 290), not for the second.
        FileSizeLimit limit(300);
        error = commitError();
    }

    EXPECT_EQ(error, "Продажа остановлена на строке 2 чека: Ошибка ввода-вывода: не удалось записать файл "
                     "Sale.db. Строки до неё проданы и убраны из чека.");
    EXPECT_EQ(state.Receipt, std::vector<ReceiptLine>{second});
    // 10 - 2; the 3 of the unsold line are in neither the table nor the file.
    EXPECT_EQ(state.GoodsTable[1].Qty, "8");
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBytes("8", "4"));
    const SaleRecord first = sale("Молоко", "Сыр", "2", "12,5", "25", "1", "9");
    // Compares only the first three records, 291 bytes. The comparison of the whole file after the
    // second commit shows that nothing stray is left between records.
    EXPECT_EQ(readFile(salesjournal::FileName).left(3 * salesjournal::RecordSize),
              earlier + earlier + salesjournal::encodeRecord(first));

    // Selling again sells only the line that was left.
    receipt::commit(state, Today);
    // 8 - 3: the first line is not taken off a second time.
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBytes("5", "4"));
    EXPECT_EQ(readFile(salesjournal::FileName),
              earlier + earlier + salesjournal::encodeRecord(first) +
                  salesjournal::encodeRecord(sale("Молоко", "Сыр", "3", "12,5", "37,5", "1", "9")));
    EXPECT_TRUE(state.Receipt.empty());
}

TEST_F(ReceiptCommitTest, AGoodsWriteFailingAtTheSecondLineLeavesThatItemAsItWas)
{
    load();
    const ReceiptLine second = line("2", "Кефир", "1", "12,5", "12,5");
    // Two different goods, so that the second line writes a record further into Base.db, past the
    // limit.
    state.Receipt = {line("1", "Сыр", "2", "12,5", "25"), second};

    QString error;
    {
        // Room for the record of code 1 and the first journal record, not for the record of code 2.
        FileSizeLimit limit(200);
        error = commitError();
    }

    EXPECT_EQ(error, "Продажа остановлена на строке 2 чека: Ошибка ввода-вывода: не удалось записать файл "
                     "Base.db. Строки до неё проданы и убраны из чека.");
    EXPECT_EQ(state.Receipt, std::vector<ReceiptLine>{second});
    EXPECT_EQ(state.GoodsTable[2].Qty, "4");
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBytes("8", "4"));
    // A second journal record would end at byte 194 and fit under the limit, so its absence is the
    // commit's doing.
    EXPECT_EQ(readFile(salesjournal::FileName),
              salesjournal::encodeRecord(sale("Молоко", "Сыр", "2", "12,5", "25", "1", "9")));
}

TEST_F(ReceiptCommitTest, AFailureAtTheFirstLineSaysNothingWasSold)
{
    load();
    state.Receipt = {line("1", "Сыр", "2", "12,5", "25")};
    // The table is already in memory, so the line passes the checks and fails only when Base.db is
    // written.
    ASSERT_TRUE(QFile::remove(path(goodsfile::FileName)));

    EXPECT_EQ(commitError(), "Продажа остановлена на строке 1 чека: Ошибка ввода-вывода: не удалось записать "
                             "файл Base.db. Ничего не продано.");
    EXPECT_EQ(state.Receipt.size(), 1u);
    EXPECT_EQ(state.GoodsTable[1].Qty, "10");
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
}

// Another program lowered B's stock in Base.db after this one read it: B is not sold over the stock
// it read, and the file keeps the other program's stock.
TEST_F(ReceiptCommitTest, AStockChangedInTheFileSinceItWasReadStopsTheSaleAtItsLine)
{
    load();
    const ReceiptLine second = line("2", "Кефир", "1", "12,5", "12,5");
    state.Receipt = {line("1", "Сыр", "2", "12,5", "25"), second};
    writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "10", "12,5", "11", "9"),
                goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "1", "12,5", "11,5", "7")});

    EXPECT_EQ(commitError(), "Продажа остановлена на строке 2 чека: товар «Кефир» в файле Base.db изменён "
                             "другой программой; перезапустите программу, чтобы увидеть его остаток. Строки "
                             "до неё проданы и убраны из чека.");
    EXPECT_EQ(state.Receipt, std::vector<ReceiptLine>{second});
    // The table is not refreshed from the file, hence the message asking for a restart.
    EXPECT_EQ(state.GoodsTable[2].Qty, "4");
    // One record size into the file is the record of code 2.
    EXPECT_EQ(goodsfile::decodeRecord(readFile(goodsfile::FileName).constData() + goodsfile::RecordSize).Qty,
              "1");
    EXPECT_EQ(readFile(salesjournal::FileName),
              salesjournal::encodeRecord(sale("Молоко", "Сыр", "2", "12,5", "25", "1", "9")));
    EXPECT_FALSE(QFile::exists(path("Sale.intent")));
}

} // namespace
