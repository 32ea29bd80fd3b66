// The same commands over the data folder's files and over the server store the same records.

#include "catalog/category_commands.h"
#include "catalog/goods_commands.h"
#include "core/server/server_fixture.h"
#include "files/file_storage.h"
#include "import/import_command.h"
#include "sales/receipt_commit.h"
#include "stock/receiving.h"
#include "stock/return_command.h"
#include "stock/stock_taking.h"
#include "store/app_state.h"

#include <QDateTime>
#include <functional>

namespace {

// One fixed moment for both runs, so that dates and times cannot make the stores differ. Its day
// is also the one sell() writes, which lets the return find the sale.
const QDateTime When(QDate(2026, 12, 24), QTime(10, 30, 0));

// The code is also the item's place in GoodsTable, so the item must be loaded or seeded first.
void sell(AppState& state, qint32 code, int qty)
{
    const GoodsItem& item = state.GoodsTable[size_t(code)];
    // toInt gives 0 for a price with a decimal comma, so items sold here need whole prices. Four
    // of item 1 at 12 make 48.
    state.Receipt = {{item.Code, item.Name, QString::number(qty), item.RetailPrice,
                      QString::number(qty * item.RetailPrice.toInt())}};
    receipt::commit(state, QStringLiteral("24.12.2026"), QStringLiteral("10:00:00"));
}

void receive(AppState& state)
{
    // The same item twice in one document, a price given and one kept.
    receiving::post(state,
                    {"ООО «Поле»", "Н-7", "23.12.2026", {{"1", "5", "4,5"}, {"2", "3", ""}, {"1", "2", ""}}},
                    When);
}

// The command gets nothing but the AppState, so the same code runs over either store.
struct Case
{
    const char* name;
    std::function<void(AppState&)> run;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Each command runs on freshly seeded goods, with codes 1 to 3 and stocks of 50, 7 and 3. A failed
// ASSERT ends only the lambda, and the comparison of the stores still follows.
const Case Cases[] = {
    {"add",
     [](AppState& s) {
         s.chooseCategory(QStringLiteral("Фрукты с очень длинным названием категории"));
         ASSERT_EQ(goodscommands::addGoods(s, goods({}, QStringLiteral("Груша ☺"), "4", "20", "18", "15")),
                   goodscommands::GoodsAdded::Added);
     }},
    {"edit",
     [](AppState& s) {
         // Works on a copy, so that the table still holds the old item when the edit is made. The
         // second edit changes only the quantity, from 7 to 9, apart from the texts.
         GoodsItem typed = s.GoodsTable[2];
         typed.Name = QStringLiteral("Лук репчатый");
         typed.Supplier = QStringLiteral("ИП Иванов");
         goodscommands::editGoods(s, 2, typed, When);
         typed.Qty = QStringLiteral("9");
         goodscommands::editGoods(s, 2, typed, When);
     }},
    {"delete", [](AppState& s) { goodscommands::deleteGoods(s, 3); }},
    {"rename",
     [](AppState& s) {
         // The seed stores goods but no categories, so the tree is set before one is chosen and
         // renamed by its index, 0. Items 1 and 2 belong to it.
         s.Categories = {{0, QStringLiteral("Овощи")}, {0, QStringLiteral("Фрукты")}};
         s.chooseCategory(QStringLiteral("Овощи"));
         categorycommands::renameCategory(s, 0, QStringLiteral("Овощи и корнеплоды"), {});
     }},
    {"sell and strike out",
     [](AppState& s) {
         sell(s, 1, 4);
         sell(s, 2, 1);
         const auto journal = s.storage().readJournal();
         ASSERT_TRUE(journal);
         // Sales are numbered from 0, so 1 is the second sale, and its record starts one
         // RecordSize into the journal.
         s.storage().strikeOutSale(
             1, salesjournal::decodeRecord(journal->constData() + salesjournal::RecordSize));
     }},
    {"receive",
     [](AppState& s) {
         receive(s);
         receive(s);
     }},
    {"return",
     [](AppState& s) {
         sell(s, 1, 4);
         const auto sales = returns::findSales(s, When.date(), QStringLiteral("1"));
         ASSERT_EQ(sales.size(), 1u);
         // Three of the four sold come back at 12 each, hence 36.
         returns::returnGoods(s, sales[0], 3, QStringLiteral("36"), When);
     }},
    {"take stock",
     [](AppState& s) {
         // The second number is the seeded stock, 50 and 3, and is left out for item 2, which has
         // 7. All three counts differ from the stock, and 3 is what post returns.
         stocktaking::Count count;
         count.counted[1] = {47, 50};
         count.counted[2] = {9, std::nullopt};
         count.counted[3] = {1, 3};
         ASSERT_EQ(stocktaking::post(s, count, When), 3);
     }},
    {"import",
     [](AppState& s) {
         goodsimport::Plan plan;
         GoodsItem changed = s.GoodsTable[1];
         changed.RetailPrice = QStringLiteral("13");
         changed.Qty = QStringLiteral("60");
         GoodsItem priced = s.GoodsTable[3];
         priced.PurchasePrice = QStringLiteral("2");
         // An update carries the whole item, so both start as copies from the table. Item 1
         // changes in price and stock, item 3 only in its purchase price.
         plan.updates = {{1, changed}, {3, priced}};
         plan.added = {goods({}, QStringLiteral("Капуста"), "11", "9", "8", "6"),
                       goods({}, QStringLiteral("Свёкла"), "0", "5", "4", "3")};
         goodsimport::apply(s, plan, QStringLiteral("Овощи"), When);
     }},
};

class BothStoresTest : public ServerTest, public testing::WithParamInterface<Case>
{
protected:
    // Three goods, the first two in one category, with texts over their fields' widths.
    static void seed(AppState& state)
    {
        for (const GoodsItem& item :
             {goods("Овощи", "Морковь мытая отборная, в сетках по пять кило", "50", "12"),
              goods("Овощи", "Лук", "7", "30"), goods("Фрукты", "Яблоко «Голден» ☺", "3", "25")}) {
            GoodsItem added = item;
            // The count is the next free code: it stands at 1 before the first item, because slot
            // 0 of the table is not an item.
            added.Code = QString::number(state.GoodsCount);
            state.GoodsTable.push_back(added);
            ++state.GoodsCount;
            // Comes after the table and the count are changed, since appendGoods is given only the
            // state and has to find the new item there.
            ASSERT_TRUE(state.storage().appendGoods(state));
        }
    }

    // A folder apart from the files' one, so that anything the server store wrote to disk would
    // show up at the end of the test.
    QTemporaryDir serverFolder;
};

TEST_P(BothStoresTest, StoreTheSameRecords)
{
    AppState files(dir.path(), fileStorage(dir.path()));
    seed(files);
    GetParam().run(files);

    AppState till(serverFolder.path(), server());
    ASSERT_TRUE(till.storage().loadGoods(till));
    seed(till);
    GetParam().run(till);

    // The cast holds because this state was built with server(); it gives access to the records in
    // the files' own format.
    const auto& store = static_cast<const ServerStorage&>(till.storage());
    EXPECT_EQ(store.goodsRecords(), readFile(goodsfile::FileName));
    // Some commands sell nothing, so a journal that is absent counts as an empty one. The
    // movements and receivings below are treated alike.
    EXPECT_EQ(store.readJournal().value_or(QByteArray()), readFile(salesjournal::FileName));
    EXPECT_EQ(movementlog::encode(store.readMovements().value_or(std::vector<Movement>())),
              readFile(movementlog::FileName));
    EXPECT_EQ(receivingfile::encode(store.readReceivings().value_or(std::vector<ReceivingLine>())),
              readFile(receivingfile::FileName));
    EXPECT_EQ(till.GoodsTable, files.GoodsTable);

    // And as the goods are read again.
    AppState filesAgain(dir.path(), fileStorage(dir.path()));
    ASSERT_TRUE(filesAgain.storage().loadGoods(filesAgain));
    AppState tillAgain(serverFolder.path(), server());
    ASSERT_TRUE(tillAgain.storage().loadGoods(tillAgain));
    EXPECT_EQ(tillAgain.GoodsTable, filesAgain.GoodsTable);
    // The server's folder is never written to.
    EXPECT_TRUE(QDir(serverFolder.path()).isEmpty(QDir::Files | QDir::NoDotAndDotDot));
}

INSTANTIATE_TEST_SUITE_P(Commands, BothStoresTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& param) {
                             // GoogleTest does not allow spaces in test names: "take stock"
                             // becomes "take_stock".
                             QString name = QString::fromLatin1(param.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

} // namespace
