// The store on a PostgreSQL server, against a real one: each test on a database of its own.

#include "files/file_storage.h"
#include "server/server_storage.h"
#include "server_database_test.h"
#include "stock/movement_log.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"

#include <latch>
#include <set>
#include <thread>

namespace {

using Sql = TestSql;

// Adds one helper to the shared fixture: a sale line made from a till's own table and not from the
// server. A till whose table lags therefore hands in an old stock, and the tests of refused sales
// rest on that.
class ServerStorageTest : public ServerDatabaseTest
{
protected:
    // A sale line of qty of the item as the till shows it.
    static Storage::SaleLine line(const AppState& state, qint32 code, int qty)
    {
        const GoodsItem& item = state.GoodsTable[size_t(code)];
        // Numbers are read with toInt, which gives 0 for text that is not a whole number, such as
        // "12,5". A test that checks stocks or sums needs whole ones.
        const QString after = QString::number(item.Qty.toInt() - qty);
        const QString sum = QString::number(qty * item.RetailPrice.toInt());
        // The same stock before and after goes into the line and into its movement, so they must
        // agree. Selling 3 of a stock of 5 gives "2" after, a journal quantity of "3" and a
        // movement of "-3" from "5" to "2".
        return {code,
                item.Qty,
                after,
                {"24.12.2026", item.Category, item.Name, QString::number(qty), item.RetailPrice, sum,
                 item.Code, item.PurchasePrice},
                {"24.12.2026",
                 "10:00:00",
                 movementkind::Sale,
                 item.Code,
                 QString::number(-qty),
                 item.Qty,
                 after,
                 item.RetailPrice,
                 {},
                 {}}};
    }
};

TEST_F(ServerStorageTest, SchemaIsMadeOnceAndItsVersionReadBack)
{
    {
        // Two tills starting at once on an empty database.
        std::latch start(2);
        // One slot for each thread, so the threads write without a lock; the vector must not
        // change size while they run.
        std::vector<std::string> failures(2);
        std::vector<std::thread> tills;
        for (size_t t = 0; t < 2; ++t)
            tills.emplace_back([&, t] {
                // The latch holds the first thread until the second arrives, so both constructors
                // meet a database without tables. Without it one might finish before the other
                // began, and nothing would be tested.
                start.arrive_and_wait();
                try {
                    ServerStorage store(connection());
                } catch (const SkladixError& e) {
                    // An exception that leaves a thread's function ends the whole program, so its
                    // text is kept here and checked after the join.
                    failures[t] = e.what();
                }
            });
        // Joining comes before the check: the threads use the latch and the failures by reference,
        // and their writes may be read only once they have ended.
        for (std::thread& t : tills)
            t.join();
        EXPECT_EQ(failures, std::vector<std::string>(2));
    }
    auto state = till();
    add(*state, goods("Овощи", "Морковь"));
    // A later start finds the tables and their goods.
    const auto again = server();
    EXPECT_EQ(again->schemaVersion(), ServerStorage::SchemaVersion);
    // One record for the one item added: entry 0 of a till's table has no record on the server.
    EXPECT_EQ(again->goodsRecords().size(), goodsfile::RecordSize);
    Sql sql(database);
    // Four stores have started on this database by now, two of them at once; a single row in each
    // table shows that no later start added its own.
    EXPECT_EQ(sql.value("SELECT count(*) FROM skladix_schema").toInt(), 1);
    EXPECT_EQ(sql.value("SELECT count(*) FROM skladix_state").toInt(), 1);

    // Tables of a later program are not worked on.
    sql.value("UPDATE skladix_schema SET version = 2");
    try {
        // The constructor is what must throw, so the store it would return is not kept. A try
        // block is used because the message is checked too.
        server();
        ADD_FAILURE() << "a newer schema was taken";
    } catch (const SkladixError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("имеет версию 2"))) << e.what();
    }
}

TEST_F(ServerStorageTest, FailedConnectionGivesTheServersWords)
{
    try {
        // The name is built from this test's own database, so it can be looked for in the message:
        // the start of the text is the program's, the rest comes from the server.
        ServerStorage store(QStringLiteral("dbname=") + database + QStringLiteral("_missing"));
        ADD_FAILURE() << "connected";
    } catch (const SkladixError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Нет связи с сервером базы данных: "))) << e.what();
        EXPECT_TRUE(e.text().contains(database + QStringLiteral("_missing"))) << e.what();
    }
}

TEST_F(ServerStorageTest, GoodsAddedByTwoTillsAtOnceTakeDenseCodes)
{
    constexpr int PerTill = 15;
    std::latch start(2);
    std::vector<std::vector<GoodsItem>> tables(2);
    std::vector<std::thread> tills;
    for (size_t t = 0; t < 2; ++t)
        tills.emplace_back([&, t] {
            // The connection belongs to the thread that makes it.
            const auto state = till();
            // Both tills have read the empty table before either adds. add() numbers an item by
            // its till's own count, so both begin with code 1, and the store has to settle who
            // gets which code.
            start.arrive_and_wait();
            for (int i = 0; i < PerTill; ++i)
                add(*state, goods("Овощи", QStringLiteral("%1-%2").arg(t).arg(i)));
            // The till and its connection end with the thread, so its table is copied out for the
            // comparison below.
            tables[t] = state->GoodsTable;
        });
    for (std::thread& t : tills)
        t.join();

    const auto all = till();
    ASSERT_EQ(all->GoodsCount, 2 * PerTill + 1);
    std::set<QString> names;
    for (qint32 code = 1; code < all->GoodsCount; ++code) {
        EXPECT_EQ(all->GoodsTable[size_t(code)].Code, QString::number(code));
        names.insert(all->GoodsTable[size_t(code)].Name);
    }
    // Dense codes alone would not show an item stored twice in place of another; 30 different
    // names do.
    EXPECT_EQ(names.size(), size_t(2 * PerTill));
    // Each till's table holds every item at its code, the other's among them.
    for (const auto& table : tables)
        for (size_t code = 1; code < table.size(); ++code)
            EXPECT_EQ(table[code], all->GoodsTable[code]) << code;

    // A till that has not seen the other's goods rewrites an item: the record stores the count of all.
    const auto lagging = till();
    // The lag is made by cutting a full table down to entry 0 and the first item, hence a count of
    // 2. The record must still store 31, the 30 goods and entry 0, and not the till's 2.
    lagging->GoodsTable.resize(2);
    lagging->GoodsCount = 2;
    const GoodsItem asRead = lagging->GoodsTable[1];
    lagging->GoodsTable[1].Supplier = QStringLiteral("ООО «Поле»");
    lagging->storage().rewriteGoods(*lagging, 1, asRead);
    const QByteArray records = static_cast<ServerStorage&>(lagging->storage()).goodsRecords();
    ASSERT_EQ(records.size(), 2 * PerTill * goodsfile::RecordSize);
    EXPECT_EQ(goodsfile::storedCount(records.constData()), 2 * PerTill + 1);
}

TEST_F(ServerStorageTest, SaleOverStockAnotherTillChangedSellsNothing)
{
    {
        const auto seed = till();
        add(*seed, goods("Овощи", "Морковь", "5", "10"));
        add(*seed, goods("Овощи", "Лук", "10", "7"));
    }
    const auto first = till();
    const auto second = till();

    const auto sold = first->storage().sell(*first, {line(*first, 1, 3)});
    EXPECT_EQ(sold.lines, 1u);
    EXPECT_FALSE(sold.failure);
    EXPECT_EQ(sold.receipt, 1);

    // The second till still shows 5 of the first item; its receipt sells the second item first.
    const auto refused = second->storage().sell(*second, {line(*second, 2, 1), line(*second, 1, 2)});
    EXPECT_EQ(refused.lines, 0u);
    ASSERT_TRUE(refused.failure);
    EXPECT_TRUE(refused.failure->contains(QStringLiteral("«Морковь»"))) << refused.failure->toStdString();
    EXPECT_TRUE(refused.failure->contains(QStringLiteral("теперь 2"))) << refused.failure->toStdString();
    // A refusal also brings the till's table up to the server's stock. The retry below needs this,
    // as line() takes the stock from that table.
    EXPECT_EQ(second->GoodsTable[1].Qty, "2");
    EXPECT_EQ(second->GoodsTable[2].Qty, "10");

    const auto now = till();
    EXPECT_EQ(now->GoodsTable[1].Qty, "2");
    EXPECT_EQ(now->GoodsTable[2].Qty, "10");
    EXPECT_EQ(now->storage().readJournal()->size(), salesjournal::RecordSize);
    EXPECT_EQ(now->storage().readMovements()->size(), 1u);

    // Over the stock it now shows, the same till sells, and the refused receipt took no number.
    const auto again = second->storage().sell(*second, {line(*second, 2, 1), line(*second, 1, 2)});
    EXPECT_EQ(again.lines, 2u);
    EXPECT_EQ(again.receipt, 2);
    EXPECT_EQ(second->GoodsTable[1].Qty, "0");
}

TEST_F(ServerStorageTest, SameItemSoldByTwoTillsAtOnceIsSoldOnce)
{
    {
        const auto seed = till();
        add(*seed, goods("Овощи", "Морковь", "5", "10"));
    }
    std::latch start(2);
    std::vector<Storage::Sold> sold(2);
    std::vector<std::thread> tills;
    for (size_t t = 0; t < 2; ++t)
        tills.emplace_back([&, t] {
            const auto state = till();
            // The lines are built before the latch, so both tills offer a sale over a stock of 5
            // and only one can still find it. The quantities differ, 1 and 2, so the stock left
            // tells which till sold: 4 or 3.
            const auto lines = std::vector{line(*state, 1, int(t) + 1)};
            start.arrive_and_wait();
            sold[t] = state->storage().sell(*state, lines);
        });
    for (std::thread& t : tills)
        t.join();

    ASSERT_EQ(sold[0].lines + sold[1].lines, 1u);
    const size_t winner = sold[0].lines == 1 ? 0 : 1;
    ASSERT_TRUE(sold[1 - winner].failure);
    EXPECT_TRUE(sold[1 - winner].failure->contains(QStringLiteral("«Морковь»")));
    const auto now = till();
    EXPECT_EQ(now->GoodsTable[1].Qty, QString::number(5 - int(winner) - 1));
    EXPECT_EQ(now->storage().readJournal()->size(), salesjournal::RecordSize);
}

// The same commands over the files and over the server leave the same records.
TEST_F(ServerStorageTest, GoodsJournalAndTreeReadBackAsTheFilesHoldThem)
{
    // Run once over each kind of storage. Both must start empty, since the codes 1 to 3 used below
    // come from the order of the adds.
    const auto run = [](AppState& state) {
        // Texts longer than their fields and a character the code page lacks.
        add(state, goods("Овощи", "Морковь мытая отборная, в сетках по пять кило", "50", "12,5"));
        add(state, goods("Фрукты с очень длинным названием", "Яблоко «Голден» ☺", "7", "30"));
        add(state, goods("Овощи", "Лук", "3", "1234567"));
        const GoodsItem asRead = state.GoodsTable[3];
        state.GoodsTable[3].Supplier = QStringLiteral("ООО «Поле»");
        state.storage().rewriteGoods(state, 3, asRead);
        const auto sold = state.storage().sell(state, {line(state, 1, 4), line(state, 2, 1)});
        ASSERT_EQ(sold.lines, 2u);
        ASSERT_TRUE(state.storage().sell(state, {line(state, 3, 1)}).failure == std::nullopt);
        const auto journal = state.storage().readJournal();
        ASSERT_TRUE(journal);
        // Sales are counted from 0, so 1 is the second record, one RecordSize into the journal:
        // item 2 of the first receipt. The record as read goes along with its place.
        state.storage().strikeOutSale(
            1, salesjournal::decodeRecord(journal->constData() + salesjournal::RecordSize));
        ASSERT_TRUE(state.storage().saveTree({{0, "Овощи"}, {1, "Корнеплоды ☺"}, {0, "Фрукты"}}));
    };
    AppState files(dir.path(), fileStorage(dir.path()));
    run(files);
    const auto state = till();
    run(*state);

    auto& store = static_cast<ServerStorage&>(state->storage());
    EXPECT_EQ(store.goodsRecords(), readFile(goodsfile::FileName));
    EXPECT_EQ(store.readJournal(), readFile(salesjournal::FileName));
    EXPECT_EQ(store.readMovements(), files.storage().readMovements());
    const auto tree = store.readTree();
    ASSERT_TRUE(tree.read);
    EXPECT_FALSE(tree.missing);
    EXPECT_EQ(tree.read->nodes, files.storage().readTree().read->nodes);

    // And as a till reads them again.
    AppState filesAgain(dir.path(), fileStorage(dir.path()));
    ASSERT_TRUE(filesAgain.storage().loadGoods(filesAgain));
    // Both sides are loaded anew, so the comparison is of what each storage gives back and not of
    // what run() left in memory.
    EXPECT_EQ(till()->GoodsTable, filesAgain.GoodsTable);
}

TEST_F(ServerStorageTest, RewriteOverAnotherTillsChangeIsRefused)
{
    {
        const auto seed = till();
        add(*seed, goods("Овощи", "Морковь", "5", "10"));
    }
    const auto first = till();
    const auto second = till();
    // This has to be a copy taken before the edit: it tells the store what the till had read, and
    // a reference would change along with the table.
    GoodsItem asRead = first->GoodsTable[1];
    first->GoodsTable[1].RetailPrice = "11";
    first->storage().rewriteGoods(*first, 1, asRead);

    // The second till still holds the item as it was before the first till's price of 11, so what
    // it claims to have read no longer matches the server.
    asRead = second->GoodsTable[1];
    second->GoodsTable[1].RetailPrice = "12";
    EXPECT_THROW(second->storage().rewriteGoods(*second, 1, asRead), SkladixError);
    EXPECT_EQ(till()->GoodsTable[1].RetailPrice, "11");
}

TEST_F(ServerStorageTest, LostConnectionFailsTheCommandWholeAndTheNextReconnects)
{
    const auto state = till();
    add(*state, goods("Овощи", "Морковь", "5", "10"));
    add(*state, goods("Овощи", "Лук", "10", "7"));
    // Ends every other session on this test's database. Its own is left out by pid, or the
    // statement would be cut off before it could answer.
    const auto cut = [this] {
        Sql(database).value("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                            "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    };
    // The same lines serve both attempts. That works only because the failed sale changes neither
    // the till's table nor the server's stock, so the stock they carry still holds.
    const auto lines = std::vector{line(*state, 1, 1), line(*state, 2, 2)};
    cut();
    const auto sold = state->storage().sell(*state, lines);
    EXPECT_EQ(sold.lines, 0u);
    ASSERT_TRUE(sold.failure);
    EXPECT_TRUE(sold.failure->startsWith(QStringLiteral("Нет связи с сервером базы данных: ")))
        << sold.failure->toStdString();
    EXPECT_EQ(state->GoodsTable[1].Qty, "5");
    EXPECT_EQ(state->GoodsTable[2].Qty, "10");
    // A new till has a connection of its own, so it reads what the server holds without using up
    // the first till's reconnection.
    EXPECT_EQ(till()->storage().readJournal()->size(), 0);

    const auto again = state->storage().sell(*state, lines);
    EXPECT_EQ(again.lines, 2u);
    EXPECT_FALSE(again.failure);
    EXPECT_EQ(till()->GoodsTable[2].Qty, "8");

    // A read after a cut fails, and the one after it reads.
    cut();
    // A failed read gives no value, which differs from an empty journal; the next call then finds
    // the two records of the sale above.
    EXPECT_FALSE(state->storage().readJournal());
    EXPECT_EQ(state->storage().readJournal()->size(), 2 * salesjournal::RecordSize);
}

// The connection drops inside the sale's transaction, after the first line's stock was changed: the
// server takes the whole sale back, and the till keeps what it showed.
TEST_F(ServerStorageTest, ConnectionCutInTheMiddleOfAReceiptSellsNothing)
{
    const auto state = till();
    add(*state, goods("Овощи", "Морковь", "5", "10"));
    add(*state, goods("Овощи", "Лук", "10", "7"));
    Sql sql(database);
    // Inside the trigger pg_backend_pid() is the session running the update, so the till's
    // connection is cut while this test's own one lives on to look at the tables.
    sql.value("CREATE FUNCTION cut_here() RETURNS trigger LANGUAGE plpgsql AS "
              "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$");
    // The condition lets the update of item 1 through and cuts at item 2, so there is already a
    // change to take back.
    sql.value("CREATE TRIGGER cut BEFORE UPDATE ON skladix_goods FOR EACH ROW WHEN (NEW.code = 2) "
              "EXECUTE FUNCTION cut_here()");
    const QVariant receipt = sql.value("SELECT last_receipt FROM skladix_state");
    const auto lines = std::vector{line(*state, 1, 1), line(*state, 2, 2)};
    const auto sold = state->storage().sell(*state, lines);
    EXPECT_EQ(sold.lines, 0u);
    ASSERT_TRUE(sold.failure);
    EXPECT_EQ(sql.value("SELECT last_receipt FROM skladix_state"), receipt);
    EXPECT_EQ(state->GoodsTable[1].Qty, "5");
    EXPECT_EQ(state->GoodsTable[2].Qty, "10");
    EXPECT_EQ(sql.value("SELECT string_agg(qty, ' ' ORDER BY code) FROM skladix_goods").toString(), "5 10");
    EXPECT_EQ(sql.value("SELECT count(*) FROM skladix_journal").toInt(), 0);

    // The trigger has to go first, or the retry would be cut at the same update.
    sql.value("DROP TRIGGER cut ON skladix_goods");
    const auto again = state->storage().sell(*state, lines);
    EXPECT_EQ(again.lines, 2u);
    EXPECT_EQ(sql.value("SELECT string_agg(qty, ' ' ORDER BY code) FROM skladix_goods").toString(), "4 8");
    EXPECT_EQ(sql.value("SELECT count(*) FROM skladix_journal").toInt(), 2);
}

TEST_F(ServerStorageTest, BarcodesAreSharedAndAChangeMadeElsewhereFirstIsRefused)
{
    const auto first = server();
    const auto second = server();
    ASSERT_EQ(first->loadBarcodes(), std::nullopt);
    // Loaded while no barcode is stored, so this index stays unaware of what the first store
    // attaches next.
    ASSERT_EQ(second->loadBarcodes(), std::nullopt);
    first->attachBarcode(1, "4820000000016");
    first->attachBarcode(2, "4820000000023");
    first->attachBarcode(1, "4820000000030");

    // The second till has not read them: the same barcode for another item is refused, and its index
    // then knows the owner.
    EXPECT_THROW(second->attachBarcode(3, "4820000000016"), SkladixError);
    EXPECT_EQ(second->barcodeOwner("4820000000016"), 1);
    // A barcode detached elsewhere first.
    ASSERT_EQ(second->loadBarcodes(), std::nullopt);
    // The second store has just read this barcode, so its own index still has it, and the refusal
    // must come from the server's table.
    first->detachBarcode("4820000000023");
    EXPECT_THROW(second->detachBarcode("4820000000023"), SkladixError);
    EXPECT_EQ(second->barcodeOwner("4820000000023"), std::nullopt);

    const auto again = server();
    ASSERT_EQ(again->loadBarcodes(), std::nullopt);
    EXPECT_EQ(again->barcodesOf(1), (std::vector<QString>{"4820000000016", "4820000000030"}));
    EXPECT_EQ(again->barcodesOf(2), std::vector<QString>{});
}

TEST_F(ServerStorageTest, TreeMissingUntilSaved)
{
    const auto store = server();
    EXPECT_FALSE(store->treeStored());
    EXPECT_TRUE(store->readTree().missing);
    EXPECT_FALSE(store->readTree().read);
    // An empty tree that was saved counts as stored. Only a tree not yet saved is missing, and the
    // two must stay apart.
    ASSERT_TRUE(store->saveTree({}));
    EXPECT_TRUE(store->treeStored());
    EXPECT_EQ(store->readTree().read->nodes, categoryfile::Forest{});
}

} // namespace
