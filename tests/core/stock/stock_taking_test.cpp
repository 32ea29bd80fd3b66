/*
 * Takes stock counts from the first counted item to posting and checks the outcome in memory, in
 * the goods file and in the movement log. setCounted and addOne fill a Count and note the stock at
 * that moment; sales may follow, and post then applies the difference. The stock ends as current
 * stock + (counted - stock at counting), so sales made after the counting are kept. A table of
 * cases runs this path through one parameterised test. The other tests cover the table shown to
 * the user, the lookup of goods, refusals and the numbering of counts.
 */
#include "barcodes/barcode_commands.h"
#include "files/file_storage.h"
#include "sales/receipt_commit.h"
#include "stock/movement_log.h"
#include "stock/stock_intent.h"
#include "stock/stock_taking.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "support/data_folder_test.h"

#include <QFile>
#include <functional>

namespace {

const QDateTime At(QDate(2024, 12, 21), QTime(9, 5, 7));

// Sells one item through the real receipt path, so the stock changes in AppState and in the file
// as it would between two steps of a count. The code serves directly as an index into GoodsTable
// and must belong to an existing item.
void sell(AppState& s, const QString& code, const QString& qty)
{
    const GoodsItem& item = s.GoodsTable[size_t(code.toInt())];
    s.Receipt = {{code, item.Name, qty, item.RetailPrice, "0"}};
    receipt::commit(s, "21.12.2024", "09:00:00");
}

// Cheese (1) and bread (2) of "Молоко", potatoes (3) of "Овощи", a deleted item (4).
class StockTakingTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        GoodsItem deleted = goods("Молоко", "Старое", "1");
        // Deleting only marks the category. The record stays in the file and keeps code 4, which
        // lets the tests ask for a code that exists but is not live.
        deleted.Category = GoodsItem::DeletedMark;
        writeGoods({goods("Молоко", "Сыр", "10", "12,5", "11", "9"),
                    goods("Молоко", "Хлеб", "4", "10", "8", "5"),
                    goods("Овощи", "Картофель", "20", "8", "6", "4"), deleted});
        ASSERT_TRUE(goodsfile::Open(state));
    }
    // Reads the quantity from disk, apart from GoodsTable, so a change made only in memory would
    // show up as a difference.
    QString stored(qint32 code) const
    {
        return goodsfile::decodeRecord(readFile(goodsfile::FileName).constData() +
                                       (code - 1) * goodsfile::RecordSize)
            .Qty;
    }
    // Keeps the log's order, so the last element is the newest count movement. Other kinds are
    // left out because the steps of a case may also sell goods.
    std::vector<Movement> counts() const
    {
        std::vector<Movement> out;
        if (QFile::exists(path(movementlog::FileName)))
            for (const Movement& m : movementlog::decodeAll(readFile(movementlog::FileName)))
                if (m.kind == movementkind::Count)
                    out.push_back(m);
        return out;
    }

    AppState state{dir.path(), fileStorage(dir.path())};
};

// Builds the movement expected for one item of the first count in a folder, hence document "1".
// `qty` is what was found on the shelf and goes into the note; it differs from `after` when goods
// were sold in between, as with 8 counted and 5 left.
Movement counted(const char* code, const char* change, const char* before, const char* after,
                 const char* price, const char* qty)
{
    return {"21.12.2024",
            "09:05:07",
            movementkind::Count,
            code,
            change,
            before,
            after,
            price,
            "1",
            QStringLiteral("подсчитано ") + qty};
}

struct CountCase
{
    const char* name;
    // An empty category stands for all goods.
    QString category;
    // The counting, with any sales between its steps.
    std::function<void(AppState&, stocktaking::Count&)> steps;
    // What post returns: the number of goods whose stock changed, not of those counted. Two goods
    // counted with one difference give 1.
    qint32 changed;
    std::vector<QString> stock; // of goods 1 to 3 after posting, in memory and stored
    std::vector<Movement> log;  // the count's movements
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CountCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

// googletest builds a new fixture for each case, so no case starts from the AppState left by
// another.
class StockTakingEffectTest : public StockTakingTest, public testing::WithParamInterface<CountCase>
{
};

TEST_P(StockTakingEffectTest, PostingSetsTheStockAndLogsEachDifference)
{
    stocktaking::Count count{GetParam().category, {}};
    GetParam().steps(state, count);
    // The steps have to be finished by now, as post works from what they put into `count` and from
    // the stock as it is at this moment.
    EXPECT_EQ(stocktaking::post(state, count, At), GetParam().changed);
    for (qint32 code = 1; code <= 3; ++code) {
        // Goods that were not counted are compared too, which shows that posting leaves them
        // alone. Codes start at 1 and the expected list at 0.
        EXPECT_EQ(state.GoodsTable[size_t(code)].Qty, GetParam().stock[size_t(code - 1)]) << code;
        EXPECT_EQ(stored(code), GetParam().stock[size_t(code - 1)]) << code;
    }
    EXPECT_EQ(counts(), GetParam().log);
    // No intent file may remain after post returns, and this holds as well for cases in which
    // nothing changed.
    EXPECT_FALSE(QFile::exists(path(stockintent::FileName)));
}

INSTANTIATE_TEST_SUITE_P(Cases, StockTakingEffectTest,
                         testing::Values(CountCase{"TwoDifferencesInACategory",
                                                   "Молоко",
                                                   [](AppState& s, stocktaking::Count& c) {
                                                       // 8 counted against 10 gives -2 and 6 against 4
                                                       // gives +2, each with its own movement. The price
                                                       // logged is the last one passed to goods(), 9 and 5,
                                                       // not the retail price.
                                                       stocktaking::setCounted(c, s, 1, 8);
                                                       stocktaking::setCounted(c, s, 2, 6);
                                                   },
                                                   2,
                                                   {"8", "6", "20"},
                                                   {counted("1", "-2", "10", "8", "9", "8"),
                                                    counted("2", "2", "4", "6", "5", "6")}},
                                         CountCase{"NoDifference",
                                                   "Молоко",
                                                   [](AppState& s, stocktaking::Count& c) {
                                                       // A count equal to the stock writes no movement and
                                                       // is not included in the result of post.
                                                       stocktaking::setCounted(c, s, 1, 10);
                                                   },
                                                   0,
                                                   {"10", "4", "20"},
                                                   {}},
                                         CountCase{"SaleAfterCounting",
                                                   "Молоко",
                                                   [](AppState& s, stocktaking::Count& c) {
                                                       // The difference is fixed here as 8 - 10 = -2. The
                                                       // sale takes the stock to 7 and posting to 5.
                                                       // Setting the stock to the counted 8 would bring the
                                                       // three sold pieces back.
                                                       stocktaking::setCounted(c, s, 1, 8);
                                                       sell(s, "1", "3");
                                                   },
                                                   1,
                                                   {"5", "4", "20"},
                                                   {counted("1", "-2", "7", "5", "9", "8")}},
                                         CountCase{"SaleBeforeCountingIsOnTheShelfAlready",
                                                   "Молоко",
                                                   [](AppState& s, stocktaking::Count& c) {
                                                       // The same sale made first has already lowered the
                                                       // stock to 7, so 7 on the shelf is no difference.
                                                       sell(s, "1", "3");
                                                       stocktaking::setCounted(c, s, 1, 7);
                                                   },
                                                   0,
                                                   {"7", "4", "20"},
                                                   {}},
                                         CountCase{"EachScanAddsOneAndTheFirstTakesTheStock",
                                                   "Молоко",
                                                   [](AppState& s, stocktaking::Count& c) {
                                                       // The first scan notes the stock of 4 and later
                                                       // scans do not renew it. Three scans give 3 - 4 =
                                                       // -1, and with one piece sold the stock goes from 3
                                                       // to 2.
                                                       stocktaking::addOne(c, s, 2);
                                                       sell(s, "2", "1");
                                                       stocktaking::addOne(c, s, 2);
                                                       stocktaking::addOne(c, s, 2);
                                                   },
                                                   1,
                                                   {"10", "2", "20"},
                                                   {counted("2", "-1", "3", "2", "5", "3")}},
                                         CountCase{"TypedOverScans",
                                                   "Молоко",
                                                   [](AppState& s, stocktaking::Count& c) {
                                                       stocktaking::addOne(c, s, 1);
                                                       sell(s, "1", "2");
                                                       // A typed number replaces the scanned one but keeps
                                                       // the stock noted at the first scan: 9 - 10 = -1, so
                                                       // 8 becomes 7. Taking the stock anew here would give
                                                       // +1 and a final 9.
                                                       stocktaking::setCounted(c, s, 1, 9);
                                                   },
                                                   1,
                                                   {"7", "4", "20"},
                                                   {counted("1", "-1", "8", "7", "9", "9")}},
                                         CountCase{"AllGoodsToNothing",
                                                   "",
                                                   [](AppState& s, stocktaking::Count& c) {
                                                       // Zero is a real count and empties the item. That is
                                                       // different from not counting it: item 1 has no
                                                       // entry and keeps its 10.
                                                       stocktaking::setCounted(c, s, 3, 0);
                                                       stocktaking::setCounted(c, s, 2, 4);
                                                   },
                                                   1,
                                                   {"10", "4", "0"},
                                                   {counted("3", "-20", "20", "0", "4", "0")}}));

TEST_F(StockTakingTest, TableShowsDifferencesAndSalesSinceCounting)
{
    stocktaking::Count count{"Молоко", {}};
    // Goods of the category get a row even before anything is counted; the potatoes belong to
    // another category and the deleted item is left out.
    EXPECT_EQ(stocktaking::table(state, count).rows.size(), 2u);
    stocktaking::setCounted(count, state, 1, 8);
    stocktaking::setCounted(count, state, 2, 6);
    sell(state, "1", "3");

    const stocktaking::Table t = stocktaking::table(state, count);
    ASSERT_EQ(t.rows.size(), 2u);
    // Cheese has 7 now, had 10 when counted and 3 sold since. The difference 8 - 10 = -2 is worth
    // -18 at the purchase price of 9 and -25 at the retail price of 12,5, and posting would leave
    // 7 - 2 = 5.
    const stocktaking::Row cheese{"1", "Сыр", "7", "10", "8", "3", "-2", "-18", "-25", "5"};
    const stocktaking::Row bread{"2", "Хлеб", "4", "4", "6", "0", "2", "10", "20", "6"};
    // Turns a row into a list of strings, so that one comparison covers it and a failure prints
    // its texts. A field missing from this list would go unchecked.
    const auto texts = [](const stocktaking::Row& r) {
        return QStringList{r.code,      r.name,       r.stock,         r.stockAtCount, r.counted,
                           r.soldSince, r.difference, r.purchaseValue, r.retailValue,  r.after};
    };
    EXPECT_EQ(texts(t.rows[0]), texts(cheese));
    EXPECT_EQ(texts(t.rows[1]), texts(bread));
    EXPECT_EQ(t.differences, 2);
    // The totals add up signed values, so a surplus offsets a shortage: -18 + 10 = -8 here, and
    // -25 + 20 = -5 at retail prices.
    EXPECT_DOUBLE_EQ(t.purchase, -8);
    EXPECT_DOUBLE_EQ(t.retail, -5);
}

TEST_F(StockTakingTest, FindsOnlyLiveGoodsOfTheCount)
{
    const stocktaking::Count milk{"Молоко", {}};
    const stocktaking::Count all{"", {}};
    // Spaces around the code are ignored. The lines below show the limits: an item outside the
    // category, a deleted one and a name all give nothing.
    EXPECT_EQ(stocktaking::find(state, milk, " 2 "), 2);
    EXPECT_EQ(stocktaking::find(state, milk, "3"), std::nullopt);
    EXPECT_EQ(stocktaking::find(state, all, "3"), 3);
    EXPECT_EQ(stocktaking::find(state, all, "4"), std::nullopt);
    EXPECT_EQ(stocktaking::find(state, all, "Сыр"), std::nullopt);
    // A barcode names its item, within the count only.
    ASSERT_EQ(barcodes::attach(state, 2, "4006381333931"), std::nullopt);
    ASSERT_EQ(barcodes::attach(state, 3, "036000291452"), std::nullopt);
    EXPECT_EQ(stocktaking::find(state, milk, "4006381333931"), 2);
    EXPECT_EQ(stocktaking::find(state, milk, "036000291452"), std::nullopt);
    EXPECT_EQ(stocktaking::find(state, all, "036000291452"), 3);
    // A category is listed once however many goods it has, and the mark of the deleted item does
    // not appear as one.
    EXPECT_EQ(stocktaking::categories(state), (QStringList{"Молоко", "Овощи"}));
}

TEST_F(StockTakingTest, RefusesACountThatCannotBePostedAndChangesNothing)
{
    const struct
    {
        const char* name;
        std::function<void(AppState&, stocktaking::Count&)> steps;
        QString text;
    } cases[] = {
        {"Nothing counted", [](AppState&, stocktaking::Count&) {}, "Не подсчитано ни одного товара"},
        {"Deleted after counting",
         [](AppState& s, stocktaking::Count& c) {
             stocktaking::setCounted(c, s, 1, 3);
             // Only the entry in memory is marked. The file still holds the item as live, so the
             // comparison of the file at the end stays valid.
             s.GoodsTable[1].Category = GoodsItem::DeletedMark;
         },
         "Товар с кодом 1 удалён после подсчёта"},
        {"Too many", [](AppState& s, stocktaking::Count& c) { stocktaking::setCounted(c, s, 2, 100000); },
         "Остаток товара «Хлеб» не поместится в базу (не более 5 знаков)"},
    };
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    for (const auto& c : cases) {
        // Each case loads its own state from the same folder, so an item marked deleted in one
        // case is live again in the next.
        AppState s{dir.path(), fileStorage(dir.path())};
        ASSERT_TRUE(goodsfile::Open(s));
        stocktaking::Count count{"Молоко", {}};
        c.steps(s, count);
        try {
            stocktaking::post(s, count, At);
            ADD_FAILURE() << c.name;
        } catch (const SkladixError& e) {
            EXPECT_EQ(e.text(), c.text) << c.name;
        }
    }
    // The cases share one folder, so a single comparison after the loop covers all the refusals.
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
    EXPECT_TRUE(counts().empty());
}

TEST_F(StockTakingTest, CountsTakeTheNextNumber)
{
    for (const char* expected : {"1", "2"}) {
        stocktaking::Count count{"", {}};
        // One more than the current stock guarantees a difference in both rounds, 20 to 21 and
        // then 21 to 22. A count without a difference logs no movement, and there would be no
        // document number to look at.
        stocktaking::setCounted(count, state, 3, state.GoodsTable[3].Qty.toInt() + 1);
        EXPECT_EQ(stocktaking::post(state, count, At), 1);
        EXPECT_EQ(counts().back().document, expected);
    }
}

} // namespace
