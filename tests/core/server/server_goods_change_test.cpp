// Rename, stock documents and imports over the server when another till sold or changed the
// goods after this till read them: nothing of the other's change is lost.

#include "catalog/category_commands.h"
#include "catalog/goods_commands.h"
#include "core/server/server_fixture.h"
#include "import/import_command.h"
#include "sales/receipt_commit.h"
#include "stock/receiving.h"
#include "stock/return_command.h"
#include "stock/stock_taking.h"
#include "store/app_state.h"
#include "store/error.h"

#include <QDateTime>
#include <functional>

namespace {

// Puts two program states on one server database, lets one change goods after the other has read
// them, and then runs a command on the state left behind. StaleCases lists commands run after a
// sale elsewhere: each either merges with the sale or is refused and leaves goods, journal and
// movements as they were. The tests after them cover a category, a new item and a document number
// changed or taken elsewhere. What the server holds is mostly checked through a newly loaded
// state, so that neither till's memory stands in for it.
const QDateTime When(QDate(2026, 12, 24), QTime(11, 0, 0));

// A command given to a till that still shows 10 carrots while the server holds 7. A null refusal
// means that the command must succeed; a null logged leaves the last movement unchecked.
struct StaleCase
{
    const char* name;
    std::function<void(AppState&)> command;
    const char* refusal;    // the message's start; nothing when the command merges
    const char* stockAfter; // of the carrots on the server after the command
    const char* logged;     // the last movement's stocks before and after, when the command logs one
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StaleCase.
void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.name;
}

goodsimport::Plan importOf(const GoodsItem& item)
{
    goodsimport::Plan plan;
    plan.updates = {{1, item}};
    return plan;
}

const StaleCase StaleCases[] = {
    {"receive",
     [](AppState& s) {
         // The 5 received go on top of the server's 7 and give 12; adding them to the 10 shown
         // here would give 15 and lose the sale.
         receiving::post(s, {"ООО «Поле»", "", "", {{"1", "5", "4"}}}, When);
     },
     nullptr, "12", "7 12"},
    {"return",
     [](AppState& s) {
         // Finds the sale made by the other till. A failed assertion leaves just this lambda, and
         // the stock check then fails too, with 7 instead of 8.
         const auto sales = returns::findSales(s, When.date(), QStringLiteral("1"));
         ASSERT_EQ(sales.size(), 1u);
         returns::returnGoods(s, sales[0], 1, QStringLiteral("12"), When);
     },
     nullptr, "8", "7 8"},
    {"take stock counted against the stock shown",
     [](AppState& s) {
         stocktaking::Count count;
         // Counted 5 against 10 shown is a shortage of 5. That difference is taken from the
         // server's 7, which leaves 2, not the 5 counted.
         count.counted[1] = {5, 10};
         stocktaking::post(s, count, When);
     },
     nullptr, "2", "7 2"},
    {"rename",
     [](AppState& s) {
         s.Categories = {{0, QStringLiteral("Овощи")}};
         s.chooseCategory(QStringLiteral("Овощи"));
         categorycommands::renameCategory(s, 0, QStringLiteral("Корнеплоды"), {});
     },
     nullptr, "7", nullptr},
    {"import of a price",
     [](AppState& s) {
         // The copy still carries the old stock of 10, which must not reach the server along with
         // the new price.
         GoodsItem item = s.GoodsTable[1];
         item.RetailPrice = QStringLiteral("14");
         goodsimport::apply(s, importOf(item), QStringLiteral("Овощи"), When);
     },
     nullptr, "7", nullptr},
    {"take stock without the stock shown",
     [](AppState& s) {
         stocktaking::Count count;
         // With no stock shown there is no difference to carry over to the server's 7, so the
         // count is refused.
         count.counted[1] = {5, std::nullopt};
         stocktaking::post(s, count, When);
     },
     "Остатки не изменены: товар «Морковь» изменён на другой кассе", "7", nullptr},
    {"edit of the stock",
     [](AppState& s) {
         GoodsItem typed = s.GoodsTable[1];
         // A typed stock replaces the old one instead of adding to it, so writing 20 would wipe
         // out the sale of 3.
         typed.Qty = QStringLiteral("20");
         goodscommands::editGoods(s, 1, typed, When);
     },
     "Остатки не изменены: товар «Морковь» изменён на другой кассе", "7", nullptr},
    {"import of a stock",
     [](AppState& s) {
         GoodsItem item = s.GoodsTable[1];
         item.Qty = QStringLiteral("20");
         goodsimport::apply(s, importOf(item), QStringLiteral("Овощи"), When);
     },
     "Импорт не выполнен: товар «Морковь» изменён на другой кассе", "7", nullptr},
};

class ServerGoodsChangeTest : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the set-up
        // would go on with no database created.
        if (IsSkipped())
            return;
        first = std::make_unique<AppState>(firstFolder.path(), server());
        ASSERT_TRUE(first->storage().loadGoods(*first));
        for (const GoodsItem& item : {goods("Овощи", "Морковь", "10", "12"), goods("Овощи", "Лук", "7", "30"),
                                      goods("Фрукты", "Яблоко", "3", "25")})
            add(*first, item);
        // Has to come after the goods are added and before a test changes them: both tills start
        // out equal, and this one then falls behind.
        second = tillReading();
    }

    std::unique_ptr<AppState> tillReading()
    {
        auto state = std::make_unique<AppState>(secondFolder.path(), server());
        EXPECT_TRUE(state->storage().loadGoods(*state));
        return state;
    }

    // The first till sells three carrots, which the second has not seen.
    void sellElsewhere()
    {
        const GoodsItem& item = first->GoodsTable[1];
        first->Receipt = {{item.Code, item.Name, "3", item.RetailPrice, "36"}};
        // The date must be that of When, because the return case looks the sale up by that day.
        // The stock goes from 10 to 7.
        receipt::commit(*first, QStringLiteral("24.12.2026"), QStringLiteral("10:00:00"));
    }

    // An empty text means that the command went through; exceptions of other types are not caught
    // here.
    QString refusalOf(const std::function<void(AppState&)>& command)
    {
        try {
            command(*second);
        } catch (const SkladixError& e) {
            return e.text();
        }
        return {};
    }

    // The cast is unchecked and holds because SetUp builds the first till over a ServerStorage.
    const ServerStorage& store() const { return static_cast<const ServerStorage&>(first->storage()); }

    // Declared before the states, the folders are destroyed after them.
    QTemporaryDir firstFolder;
    QTemporaryDir secondFolder;
    std::unique_ptr<AppState> first;
    std::unique_ptr<AppState> second;
};

class StaleTillTest : public ServerGoodsChangeTest, public testing::WithParamInterface<StaleCase>
{
};

TEST_P(StaleTillTest, KeepsTheOtherTillsSale)
{
    const StaleCase& c = GetParam();
    sellElsewhere();
    // Taken after the sale, so a refused command has to leave the sale itself in place.
    const QByteArray goodsBefore = store().goodsRecords();
    const auto journalBefore = store().readJournal();
    const auto movementsBefore = store().readMovements();

    const QString refusal = refusalOf(c.command);
    const auto stored = tillReading();
    EXPECT_EQ(stored->GoodsTable[1].Qty, QString::fromUtf8(c.stockAfter));
    if (c.refusal) {
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        EXPECT_EQ(store().goodsRecords(), goodsBefore);
        EXPECT_EQ(store().readJournal(), journalBefore);
        EXPECT_EQ(store().readMovements(), movementsBefore);
    } else {
        EXPECT_EQ(refusal, QString());
    }
    if (c.logged) {
        const auto movements = store().readMovements();
        ASSERT_TRUE(movements && !movements->empty());
        // The stock before must be the server's 7, not the 10 this till had read.
        EXPECT_EQ(movements->back().before + u' ' + movements->back().after, QString::fromUtf8(c.logged));
    }
    // The till shows what the server holds, merged or refused.
    EXPECT_EQ(second->GoodsTable, stored->GoodsTable);
}

INSTANTIATE_TEST_SUITE_P(Commands, StaleTillTest, testing::ValuesIn(StaleCases),
                         [](const testing::TestParamInfo<StaleCase>& param) {
                             QString name = QString::fromLatin1(param.param.name);
                             // GoogleTest takes only letters, digits and underscores in these
                             // names.
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

// A rename is one transaction: an item whose category another till changed refuses it whole.
TEST_F(ServerGoodsChangeTest, RenameOverACategoryChangedElsewhereRenamesNothing)
{
    // A copy, not a reference: rewriteGoods is given the row as it was before the next line
    // changes it.
    GoodsItem asRead = first->GoodsTable[2];
    first->GoodsTable[2].Category = QStringLiteral("Зелень");
    first->storage().rewriteGoods(*first, 2, asRead);
    const QByteArray goodsBefore = store().goodsRecords();

    const QString refusal = refusalOf([](AppState& s) {
        s.Categories = {{0, QStringLiteral("Овощи")}};
        s.chooseCategory(QStringLiteral("Овощи"));
        categorycommands::renameCategory(s, 0, QStringLiteral("Корнеплоды"), {});
    });
    EXPECT_TRUE(
        refusal.startsWith(QStringLiteral("Категория не переименована: товар «Лук» изменён на другой кассе")))
        << refusal.toStdString();
    // Covers the carrots too: nobody changed them elsewhere, yet they must not be renamed without
    // the onions.
    EXPECT_EQ(store().goodsRecords(), goodsBefore);
    EXPECT_EQ(second->GoodsTable, tillReading()->GoodsTable);
    // The chosen category and the tree also go back to the old name in memory.
    EXPECT_EQ(second->CurrentCategory, QStringLiteral("Овощи"));
    EXPECT_EQ(second->Categories[0].text, QStringLiteral("Овощи"));
}

// Goods another till added since come in before the imported ones, which take the codes after.
TEST_F(ServerGoodsChangeTest, ImportedGoodsFollowGoodsAddedElsewhere)
{
    // Takes code 4, which the second till, having read codes 1 to 3, would still count as free.
    // The cabbage must therefore get 5, in the table and in the movement log.
    add(*first, goods("Фрукты", "Груша", "4", "20"));
    goodsimport::Plan plan;
    plan.added = {goods({}, QStringLiteral("Капуста"), "11", "9", "8", "6")};
    goodsimport::apply(*second, plan, QStringLiteral("Овощи"), When);

    const auto stored = tillReading();
    ASSERT_EQ(stored->GoodsCount, 6);
    EXPECT_EQ(stored->GoodsTable[4].Name, QStringLiteral("Груша"));
    EXPECT_EQ(stored->GoodsTable[5].Name, QStringLiteral("Капуста"));
    EXPECT_EQ(stored->GoodsTable[5].Code, QStringLiteral("5"));
    EXPECT_EQ(second->GoodsTable, stored->GoodsTable);
    EXPECT_EQ(second->GoodsCount, 6);
    const auto movements = store().readMovements();
    ASSERT_TRUE(movements && !movements->empty());
    EXPECT_EQ(movements->back().code, QStringLiteral("5"));
    // Every record with the count of all goods, as the file program writes them.
    for (qsizetype at = 0; at < store().goodsRecords().size(); at += goodsfile::RecordSize)
        EXPECT_EQ(goodsfile::storedCount(store().goodsRecords().constData() + at), 6);
}

// Two tills numbering a receiving at once: the second to post is refused and posts nothing.
TEST_F(ServerGoodsChangeTest, ReceivingUnderANumberTakenElsewhereIsRefused)
{
    const receiving::Document document{"ООО «Поле»", "", "", {{"2", "4", ""}}};
    EXPECT_EQ(receiving::post(*first, document, When), QStringLiteral("1"));
    const QByteArray goodsBefore = store().goodsRecords();
    const auto movementsBefore = store().readMovements();
    Storage::StockChange change;
    change.codes = {2};
    // Copied before the stock below is set to 11, so that it keeps the 7 this till read.
    change.asRead = {second->GoodsTable[2]};
    change.addsToStock = true;
    second->GoodsTable[2].Qty = QStringLiteral("11");
    change.receiving = {{"1", "24.12.2026", "11:00:00", "ООО «Поле»", "", "", "2", "Лук", "4", "30"}};
    change.movements = {
        {"24.12.2026", "11:00:00", movementkind::Receiving, "2", "4", "7", "11", "30", "1", ""}};
    try {
        second->storage().changeStock(*second, change);
        ADD_FAILURE() << "posted under a number taken";
    } catch (const SkladixError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Приходный документ № 1 не проведён: документ с этим номером уже "
                                           "провела другая касса. Проведите документ ещё раз"));
    }
    EXPECT_EQ(store().goodsRecords(), goodsBefore);
    EXPECT_EQ(store().readMovements(), movementsBefore);
    EXPECT_EQ(store().readReceivings()->size(), 1u);
    // Back to the 7 from before the attempt, although the server holds 11 since the first till's
    // document.
    EXPECT_EQ(second->GoodsTable[2].Qty, QStringLiteral("7"));
}

} // namespace

namespace {

// Taking a rename back is one transaction too: refused, it leaves the table as the server has it.
TEST_F(ServerGoodsChangeTest, RenameTakenBackOverAChangeElsewhereLeavesTheTableAsStored)
{
    second->Categories = {{0, QStringLiteral("Овощи")}};
    second->chooseCategory(QStringLiteral("Овощи"));
    const auto renamed = categorycommands::renameCategory(*second, 0, QStringLiteral("Корнеплоды"), {});
    ASSERT_EQ(renamed.codes, (std::vector<qint32>{1, 2}));
    // Read after the rename, so its onions already carry the new category and its own change is
    // accepted.
    const auto other = tillReading();
    const GoodsItem asRead = other->GoodsTable[2];
    other->GoodsTable[2].Category = QStringLiteral("Зелень");
    other->storage().rewriteGoods(*other, 2, asRead);

    EXPECT_THROW(categorycommands::takeBackRename(*second, renamed), SkladixError);
    const auto stored = tillReading();
    // Only the onions were changed elsewhere, but the carrots keep the new name as well, since the
    // taking back is refused whole.
    EXPECT_EQ(stored->GoodsTable[1].Category, QStringLiteral("Корнеплоды"));
    EXPECT_EQ(second->GoodsTable, stored->GoodsTable);
}

} // namespace
