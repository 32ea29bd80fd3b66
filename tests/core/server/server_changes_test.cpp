// One till's changes on the server reach the others, and their program state shows them.

#include "server/server_notify.h"
#include "server_database_test.h"
#include "store/error.h"
#include "store/sales_journal.h"
#include "sync/store_sync.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace {

// What a till's store heard from the others, in order.
struct Heard
{
    std::vector<Storage::Change> changes;

    void listenTo(AppState& state)
    {
        state.storage().watchChanges([this](const Storage::Change& change) { changes.push_back(change); });
    }
    // Runs the event loop until something is heard: about a second is the aim, three are allowed.
    bool wait()
    {
        const QDeadlineTimer deadline(3000);
        while (changes.empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return !changes.empty();
    }
};

Storage::Change goodsChange(std::vector<qint32> codes, bool journal = false)
{
    Storage::Change change;
    change.goods = std::move(codes);
    change.journal = journal;
    return change;
}

Storage::Change only(bool Storage::Change::*part)
{
    Storage::Change change;
    change.*part = true;
    return change;
}

Storage::SaleLine saleOfOne(const AppState& state, qint32 code)
{
    const GoodsItem& item = state.GoodsTable[size_t(code)];
    const QString after = QString::number(item.Qty.toInt() - 1);
    return {code,
            item.Qty,
            after,
            {"24.12.2026", item.Category, item.Name, "1", item.RetailPrice, item.RetailPrice, item.Code,
             item.PurchasePrice},
            {"24.12.2026",
             "10:00:00",
             movementkind::Sale,
             item.Code,
             "-1",
             item.Qty,
             after,
             item.RetailPrice,
             {},
             {}}};
}

class ServerChangesTest : public ServerDatabaseTest
{
protected:
    void rename(AppState& state, qint32 code, const QString& name)
    {
        const GoodsItem read = state.GoodsTable[size_t(code)];
        state.GoodsTable[size_t(code)].Name = name;
        state.storage().rewriteGoods(state, code, read);
    }
};

TEST(ServerChangeWordTest, CarriesEveryPartAndFallsBackToAllGoods)
{
    const struct
    {
        Storage::Change change;
        QString payload;
    } cases[] = {
        {goodsChange({3, 17}), "goods 3 17"},
        {goodsChange({5}, true), "goods 5 journal"},
        {only(&Storage::Change::tree), "tree"},
        {only(&Storage::Change::barcodes), "barcodes"},
        {{{}, true, true, true, true}, "goods * tree journal barcodes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(servernotify::payload(c.change), c.payload);
        EXPECT_EQ(servernotify::change(c.payload), c.change) << c.payload.toStdString();
    }
    // A rename of a large category names too many goods for one word.
    std::vector<qint32> many(2000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = qint32(i + 1);
    EXPECT_EQ(servernotify::change(servernotify::payload(goodsChange(many))),
              only(&Storage::Change::allGoods));
    // A word this program does not know may be any change of the goods.
    EXPECT_EQ(servernotify::change("goods 4 stock 9"), only(&Storage::Change::allGoods));
}

TEST_F(ServerChangesTest, EachChangeReachesTheOtherTillAndItsStateShowsIt)
{
    const auto first = till();
    add(*first, goods("Овощи", "Морковь", "5", "10"));
    add(*first, goods("Овощи", "Лук", "10", "7"));
    const auto second = till();
    ASSERT_EQ(second->storage().loadBarcodes(), std::nullopt);
    Heard heard;
    heard.listenTo(*second);

    const categoryfile::Forest tree{{0, "Овощи"}, {1, "Корнеплоды"}, {0, "Фрукты"}};
    const struct
    {
        const char* what;
        std::function<void()> make;
        Storage::Change heard;
        std::function<void()> check;
    } cases[] = {
        {"rewrite", [&] { rename(*first, 2, "Лук репчатый"); }, goodsChange({2}),
         [&] {
             EXPECT_EQ(second->GoodsTable[2].Name, "Лук репчатый");
             EXPECT_EQ(second->GoodsTable[1], first->GoodsTable[1]);
         }},
        {"new goods", [&] { add(*first, goods("Овощи", "Чеснок", "3", "20")); }, goodsChange({3}),
         [&] {
             ASSERT_EQ(second->GoodsCount, 4);
             EXPECT_EQ(second->GoodsTable[3], first->GoodsTable[3]);
         }},
        {"sale",
         [&] {
             ASSERT_EQ(first->storage().sell(*first, {saleOfOne(*first, 1), saleOfOne(*first, 3)}).lines, 2u);
         },
         goodsChange({1, 3}, true),
         [&] {
             EXPECT_EQ(second->GoodsTable[1].Qty, "4");
             EXPECT_EQ(second->GoodsTable[3].Qty, "2");
         }},
        {"strike-out",
         [&] {
             const QByteArray journal = *first->storage().readJournal();
             first->storage().strikeOutSale(0, salesjournal::decodeRecord(journal.constData()));
         },
         only(&Storage::Change::journal),
         [&] { EXPECT_EQ(*second->storage().readJournal(), *first->storage().readJournal()); }},
        {"tree", [&] { ASSERT_TRUE(first->storage().saveTree(tree)); }, only(&Storage::Change::tree),
         [&] { EXPECT_EQ(second->Categories, tree); }},
        {"barcode attached", [&] { first->storage().attachBarcode(2, "4820000000016"); },
         only(&Storage::Change::barcodes),
         [&] { EXPECT_EQ(second->storage().barcodeOwner("4820000000016"), 2); }},
        {"barcode detached",
         [&] {
             ASSERT_EQ(first->storage().loadBarcodes(), std::nullopt);
             first->storage().detachBarcode("4820000000016");
         },
         only(&Storage::Change::barcodes),
         [&] { EXPECT_EQ(second->storage().barcodeOwner("4820000000016"), std::nullopt); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.changes.clear();
        c.make();
        ASSERT_TRUE(heard.wait());
        ASSERT_EQ(heard.changes.size(), 1u);
        EXPECT_EQ(heard.changes[0], c.heard);
        EXPECT_EQ(storesync::apply(*second, heard.changes[0]), c.heard);
        c.check();
    }
}

TEST_F(ServerChangesTest, OwnChangesAndRolledBackOnesAreNotHeard)
{
    const auto first = till();
    add(*first, goods("Овощи", "Морковь", "5", "10"));
    const auto second = till();
    Heard firstHeard;
    Heard secondHeard;
    firstHeard.listenTo(*first);
    secondHeard.listenTo(*second);

    // A sale over a stock that is not the stored one is rolled back, and so is its word.
    Storage::SaleLine stale = saleOfOne(*first, 1);
    stale.stockRead = "6";
    ASSERT_TRUE(first->storage().sell(*first, {stale}).failure);
    ASSERT_TRUE(first->storage().saveTree({{0, "Овощи"}}));
    ASSERT_TRUE(secondHeard.wait());
    EXPECT_EQ(secondHeard.changes[0], only(&Storage::Change::tree));

    // The first till's own tree is not news to it: the first it hears is the second till's rewrite.
    rename(*second, 1, "Морковь мытая");
    ASSERT_TRUE(firstHeard.wait());
    EXPECT_EQ(firstHeard.changes[0], goodsChange({1}));
}

TEST_F(ServerChangesTest, StoreReconnectedAfterALostConnectionHearsAgain)
{
    const auto first = till();
    add(*first, goods("Овощи", "Морковь", "5", "10"));
    const auto second = till();
    Heard heard;
    heard.listenTo(*second);

    TestSql(database).value("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                            "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    // The tills wait a little, as at a till left alone: the driver may see the connection end meanwhile.
    const QDeadlineTimer idle(300);
    while (!idle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Each till's next command finds the connection lost, or the one after it reconnects.
    for (AppState* state : {first.get(), second.get()}) {
        if (!state->storage().readJournal()) {
            EXPECT_TRUE(state->storage().readJournal());
        }
    }
    // What was said while it was away is lost: the second till is told to read everything.
    ASSERT_TRUE(heard.wait());
    EXPECT_EQ(heard.changes[0], (Storage::Change{{}, true, true, true, true}));

    heard.changes.clear();
    rename(*first, 1, "Морковь мытая");
    ASSERT_TRUE(heard.wait());
    EXPECT_EQ(heard.changes[0], goodsChange({1}));
    storesync::apply(*second, heard.changes[0]);
    EXPECT_EQ(second->GoodsTable[1].Name, "Морковь мытая");

    // Told to read everything, the till reads every goods item anew, the tree and the barcodes.
    TestSql(database).value("UPDATE skladix_goods SET name = 'Морковь молодая' WHERE code = 1");
    const Storage::Change everything{{}, true, true, true, true};
    Storage::Change read = everything;
    read.tree = false; // no tree stored yet
    EXPECT_EQ(storesync::apply(*second, everything), read);
    EXPECT_EQ(second->GoodsCount, 2);
    EXPECT_EQ(second->GoodsTable[1].Name, "Морковь молодая");
}

TEST_F(ServerChangesTest, ChangeHeardWhileAModalWindowIsOpenWaitsForItToClose)
{
    const auto first = till();
    add(*first, goods("Овощи", "Морковь", "5", "10"));
    const auto second = till();
    Heard heard;
    heard.listenTo(*second);

    rename(*first, 1, "Морковь мытая");
    // A modal window runs a loop of its own inside the program's, while its command waits.
    QEventLoop program;
    bool heardInside = true;
    QTimer::singleShot(0, &program, [&] {
        QEventLoop modal;
        QTimer::singleShot(1500, &modal, &QEventLoop::quit);
        modal.exec();
        heardInside = !heard.changes.empty();
        program.quit();
    });
    program.exec();
    EXPECT_FALSE(heardInside);
    ASSERT_TRUE(heard.wait());
    EXPECT_EQ(heard.changes[0], goodsChange({1}));
}

// A start-up reads its goods ahead while the windows are made: what another till changes meanwhile,
// before the windows watch, is heard once they do.
TEST_F(ServerChangesTest, ChangeMadeWhileTheStartReadsIsHeardOnceWatched)
{
    const auto first = till();
    add(*first, goods("Овощи", "Морковь", "5", "10"));
    add(*first, goods("Овощи", "Лук", "10", "7"));
    AppState second(dir.path(),
                    std::make_unique<ServerStorage>(connection(), ServerStorage::GoodsAhead::Read));
    rename(*first, 2, "Лук репчатый");
    ASSERT_TRUE(second.storage().loadGoods(second));
    ASSERT_EQ(second.GoodsCount, 3);
    // Let the announcement come in before anything watches.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    Heard heard;
    heard.listenTo(second);
    ASSERT_TRUE(heard.wait());
    EXPECT_EQ(heard.changes[0], goodsChange({2}));
    storesync::apply(second, heard.changes[0]);
    EXPECT_EQ(second.GoodsTable[2].Name, "Лук репчатый");
}

} // namespace
