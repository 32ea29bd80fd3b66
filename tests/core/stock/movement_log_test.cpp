/*
 * Checks that the goods file, the sales journal and the movement log tell the same story after
 * sales and stock edits, including those that fail or are cut off midway. After the record layout,
 * the tests share a fixture with two items and one journal record. Some run an action and compare
 * memory, file and log; others make one file call after another fail, or lay out by hand the files
 * a kill would leave, and then run the start's recovery. The last one checks the encoding of the
 * stock intent, the note that recovery works from.
 */
#include "catalog/goods_commands.h"
#include "files/file_storage.h"
#include "sales/receipt_commit.h"
#include "startup/start_recovery.h"
#include "stock/movement_log.h"
#include "stock/stock_intent.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"
#include "support/injected_fault.h"

#include <QFile>

namespace {

// Passed to the edits in place of the current time, so that the log's date and time can be
// compared exactly.
const QDateTime At(QDate(2024, 12, 21), QTime(9, 5, 7));

// Each field is a length byte followed by room for its text in CP1251. The last starts at 88 and
// has room for 39 letters: 88 + 1 + 39 = 128, the whole record.
TEST(MovementLogTest, RecordHasItsFieldsAtTheirOffsets)
{
    const Movement m{"21.12.2024", "09:05:07", movementkind::Count, "123456",     "-99999",
                     "12345",      "-1",       "1234,5678",         "ИНВ-000123", QString(45, u'я')};
    const QByteArray bytes = movementlog::encodeRecord(m);
    ASSERT_EQ(bytes.size(), movementlog::RecordSize);
    struct Field
    {
        int offset;
        QByteArray text;
    };
    for (const Field& f :
         {Field{0, "21.12.2024"}, Field{11, "09:05:07"},
          Field{20, "\xe8\xed\xe2\xe5\xed\xf2\xe0\xf0\xe8\xe7\xe0\xf6\xe8\xff"}, Field{35, "123456"},
          Field{42, "-99999"}, Field{50, "12345"}, Field{57, "-1"}, Field{64, "1234,5678"},
          Field{75, "\xc8\xcd\xc2-000123"}, Field{88, QByteArray(39, '\xff')}}) {
        // For the field at 35 the length byte is 6, and "123456" fills bytes 36 to 41.
        EXPECT_EQ(quint8(bytes[f.offset]), f.text.size()) << f.offset;
        EXPECT_EQ(bytes.mid(f.offset + 1, f.text.size()), f.text) << f.offset;
    }
    Movement cut = m;
    // The reason went in with 45 letters, and only the 39 that fit come back.
    cut.reason = QString(39, u'я');
    EXPECT_EQ(movementlog::decodeRecord(bytes.constData()), cut);
}

// Item 1 "Сыр" with 10 on hand, item 2 "Хлеб" with 4, and a journal of one sale.
class MovementTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        // The goods file has to be on disk before Open, which loads it into the state.
        writeGoods({goods("Молоко", "Сыр", "10", "12,5", "11", "9"), goods("Молоко", "Хлеб", "4")});
        writeFile(salesjournal::FileName,
                  salesjournal::encodeRecord({"20.12.2024", "Молоко", "Сыр", "1", "12,5", "12,5", "1", "9"}));
        ASSERT_TRUE(goodsfile::Open(state));
    }
    // A missing log reads as no movements, so tests need not tell it from an empty one.
    std::vector<Movement> logged() const
    {
        return movementlog::decodeAll(
            QFile::exists(path(movementlog::FileName)) ? readFile(movementlog::FileName) : QByteArray());
    }
    QList<QByteArray> files() const
    {
        // The order matters: the fault test takes the goods file as element 0 and the journal as
        // element 1. A missing file gets its own mark, so it differs from an empty one.
        QList<QByteArray> all;
        for (const QString& name : {goodsfile::FileName, salesjournal::FileName, movementlog::FileName})
            all << (QFile::exists(path(name)) ? readFile(name) : QByteArray("(none)"));
        return all;
    }

    // The folder belongs to the base class, so it already exists when this member is built from
    // its path.
    AppState state{dir.path(), fileStorage(dir.path())};
};

struct EffectCase
{
    const char* name;
    std::function<void(AppState&)> act;
    std::vector<std::pair<qint32, QString>> stock; // code, stock after, in memory and stored
    std::vector<Movement> log;
};

// GoogleTest calls this to print a parameter, so a failing case is shown by its name instead of
// its raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.name;
}

class MovementEffectTest : public MovementTest, public testing::WithParamInterface<EffectCase>
{
};

TEST_P(MovementEffectTest, StockAndLogAgree)
{
    GetParam().act(state);
    for (const auto& [code, qty] : GetParam().stock) {
        // The table is indexed by the code itself, while the file starts with code 1, hence code -
        // 1 in the offset below.
        EXPECT_EQ(state.GoodsTable[size_t(code)].Qty, qty) << code;
        EXPECT_EQ(goodsfile::decodeRecord(readFile(goodsfile::FileName).constData() +
                                          (code - 1) * goodsfile::RecordSize)
                      .Qty,
                  qty)
            << code;
    }
    EXPECT_EQ(logged(), GetParam().log);
    // A finished change leaves no intent behind; one still there would tell the next start that
    // the change was cut off.
    EXPECT_FALSE(QFile::exists(path(stockintent::FileName)));
}

// Works on a copy, so the state changes only through editGoods. An empty name keeps the present
// one.
GoodsItem edited(const AppState& state, qint32 code, const QString& qty, const QString& name = {})
{
    GoodsItem item = state.GoodsTable[size_t(code)];
    item.Qty = qty;
    if (!name.isEmpty())
        item.Name = name;
    return item;
}

// An edit logs the difference, 15 - 4 = 11, or an empty field when the new stock is not a number.
// An edit that leaves the stock alone logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovementEffectTest,
    testing::Values(
        EffectCase{
            "SaleOfTwoLines",
            [](AppState& s) {
                // A quantity of -1 gives goods back: bread goes from 4 to 5 and the change is
                // logged as 1, still as a sale. The document numbers 2 and 3 follow the one record
                // already in the journal.
                s.Receipt = {{"1", "Сыр", "2", "12,5", "25"}, {"2", "Хлеб", "-1", "10", "-10"}};
                receipt::commit(s, "21.12.2024", "09:05:07");
            },
            {{1, "8"}, {2, "5"}},
            {{"21.12.2024", "09:05:07", movementkind::Sale, "1", "-2", "10", "8", "12,5", "2", "по чеку"},
             {"21.12.2024", "09:05:07", movementkind::Sale, "2", "1", "4", "5", "10", "3", "по чеку"}}},
        EffectCase{
            "SameItemTwiceOnOneReceipt",
            [](AppState& s) {
                // The second line starts from the stock the first one left: 10 to 8, then 8 to 5.
                s.Receipt = {{"1", "Сыр", "2", "12,5", "25"}, {"1", "Сыр", "3", "12,5", "37,5"}};
                receipt::commit(s, "21.12.2024", "09:05:07");
            },
            {{1, "5"}},
            {{"21.12.2024", "09:05:07", movementkind::Sale, "1", "-2", "10", "8", "12,5", "2", "по чеку"},
             {"21.12.2024", "09:05:07", movementkind::Sale, "1", "-3", "8", "5", "12,5", "3", "по чеку"}}},
        EffectCase{"EditOfTheStock",
                   [](AppState& s) { goodscommands::editGoods(s, 2, edited(s, 2, "15"), At); },
                   {{2, "15"}},
                   {{"21.12.2024", "09:05:07", movementkind::Edit, "2", "11", "4", "15", "5", "",
                     "правка карточки товара"}}},
        EffectCase{"EditOfTheStockToNoNumber",
                   [](AppState& s) { goodscommands::editGoods(s, 1, edited(s, 1, "мало"), At); },
                   {{1, "мало"}},
                   {{"21.12.2024", "09:05:07", movementkind::Edit, "1", "", "10", "мало", "9", "",
                     "правка карточки товара"}}},
        EffectCase{"EditThatLeavesTheStock",
                   [](AppState& s) { goodscommands::editGoods(s, 1, edited(s, 1, "10", "Сыр твёрдый"), At); },
                   {{1, "10"}},
                   {}}));

// A failure at any call of the file module leaves the goods, the journal and the log as they were,
// or, once the log's record is on disk, the whole change made.
struct FailingCase
{
    const char* name;
    std::function<void(AppState&)> act;
};

void PrintTo(const FailingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MovementFaultTest : public MovementTest, public testing::WithParamInterface<FailingCase>
{
};

TEST_P(MovementFaultTest, EachFailedCallLeavesTheFilesAgreeing)
{
    const QList<QByteArray> before = files();
    const std::vector<GoodsItem> table = state.GoodsTable;
    // There is no fixed upper bound: the loop ends at the first k that is higher than the number
    // of file calls the action makes, when the fault no longer fires.
    for (int k = 1;; ++k) {
        // The round before may have gone through in full, so files and table are put back first.
        // Otherwise a sale of 3 would start from 1 instead of 4.
        writeGoods({goods("Молоко", "Сыр", "10", "12,5", "11", "9"), goods("Молоко", "Хлеб", "4")});
        writeFile(salesjournal::FileName, before[1]);
        QFile::remove(path(movementlog::FileName));
        state.GoodsTable = table;
        bool failed = false;
        bool fired = false;
        {
            // The block ends the fault before recovery runs, so recovery itself meets no injected
            // error.
            InjectedFault fault(k, fileio::Fault{EIO});
            try {
                GetParam().act(state);
            } catch (const SkladixError&) {
                failed = true;
            }
            fired = fault.fired();
        }
        if (!fired)
            break;
        // What the next start makes of it: the files agree with the log.
        EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt) << k;
        const QList<QByteArray> after = files();
        // An exception alone does not decide it, since a call can fail after the movement is on
        // disk. Only a failure with an empty log must leave everything as before.
        if (failed && logged().empty()) {
            EXPECT_EQ(after, before) << k;
            EXPECT_EQ(state.GoodsTable, table) << k;
        } else {
            // Both actions make a single movement on item 2, whose record is the second in the
            // goods file. A new case has to do the same.
            EXPECT_EQ(logged().size(), 1u) << k;
            EXPECT_EQ(goodsfile::decodeRecord(after[0].constData() + goodsfile::RecordSize).Qty,
                      logged().front().after)
                << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MovementFaultTest,
                         testing::Values(FailingCase{"Sale",
                                                     [](AppState& s) {
                                                         s.Receipt = {{"2", "Хлеб", "3", "10", "30"}};
                                                         receipt::commit(s, "21.12.2024", "09:05:07");
                                                     }},
                                         FailingCase{"EditOfTheStock", [](AppState& s) {
                                                         goodscommands::editGoods(s, 2, edited(s, 2, "15"),
                                                                                  At);
                                                     }}));

// A kill between the files: the next start keeps a change whose movements are whole in the log
// and takes back any other.
struct SettleCase
{
    const char* name;
    int logBytesWritten; // of the one movement
    const char* stockAfter;
    int journalRecordsAfter;
};

void PrintTo(const SettleCase& c, std::ostream* os)
{
    *os << c.name;
}

class StockSettleTest : public MovementTest, public testing::WithParamInterface<SettleCase>
{
};

TEST_P(StockSettleTest, TheLogDecides)
{
    const QByteArray record = readFile(goodsfile::FileName).left(goodsfile::RecordSize);
    // The intent holds what a take-back needs: the journal's former length, one record, and item
    // 1's record as it was before the change.
    ASSERT_TRUE(stockintent::write(dir.path(),
                                   {-1, 1, salesjournal::RecordSize, stockintent::Untouched, {{1, record}}}));
    // The document raised item 1 to 13 and appended a journal record, then was killed in the log.
    GoodsItem raised = goodsfile::decodeRecord(record.constData());
    raised.Qty = "13";
    QByteArray goodsBytes = readFile(goodsfile::FileName);
    goodsBytes.replace(0, goodsfile::RecordSize, goodsfile::encodeRecord(raised, 3));
    writeFile(goodsfile::FileName, goodsBytes);
    // The journal held one record, so doubling its bytes stands in for the appended one.
    writeFile(salesjournal::FileName, readFile(salesjournal::FileName) + readFile(salesjournal::FileName));
    const QByteArray movement = movementlog::encodeRecord(
        {"21.12.2024", "09:05:07", movementkind::Return, "1", "3", "10", "13", "12,5", "1", "возврат"});
    // Zero bytes give an empty log, and 64 or 127 give a torn movement.
    writeFile(movementlog::FileName, movement.left(GetParam().logBytesWritten));

    EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt);
    EXPECT_FALSE(QFile::exists(path(stockintent::FileName)));
    EXPECT_EQ(goodsfile::decodeRecord(readFile(goodsfile::FileName).constData()).Qty, GetParam().stockAfter);
    // Two records mean the change was kept and one means it was taken back, so the number of
    // logged movements is always one less.
    EXPECT_EQ(readFile(salesjournal::FileName).size(),
              GetParam().journalRecordsAfter * salesjournal::RecordSize);
    EXPECT_EQ(logged().size(), GetParam().journalRecordsAfter - 1u);
    // The item's record is back byte for byte when taken back.
    if (GetParam().journalRecordsAfter == 1) {
        EXPECT_EQ(readFile(goodsfile::FileName).left(goodsfile::RecordSize), record);
    }
}

// A movement is 128 bytes long, so 127 is the longest torn write and must still be taken back.
INSTANTIATE_TEST_SUITE_P(Cases, StockSettleTest,
                         testing::Values(SettleCase{"NoLogYet", 0, "10", 1},
                                         SettleCase{"HalfTheMovement", 64, "10", 1},
                                         SettleCase{"AllButOneByte", 127, "10", 1},
                                         SettleCase{"TheWholeMovement", 128, "13", 2}));

TEST(StockIntentTest, EncodesAndDecodesAndRefusesTornText)
{
    const stockintent::Intent intent{
        256, 2, 970, stockintent::Untouched, {{3, QByteArray(152, 'a')}, {5, {}}}};
    const QByteArray bytes = stockintent::encode(intent);
    EXPECT_EQ(stockintent::decode(bytes), intent);
    // Tries every proper prefix, the empty one included, so a write cut off at any byte is
    // refused.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(stockintent::decode(bytes.left(cut))) << cut;
}

} // namespace
