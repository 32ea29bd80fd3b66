// The shop on the server replaced whole from a folder, and read back in the files' forms.

#include "core/server/server_fixture.h"
#include "server/shop_data.h"
#include "store/error.h"

#include <QFile>

namespace {

class ServerReplaceTest : public ServerTest
{
protected:
    // The shop's files as the server's shop gives them, each beside the folder's own.
    void expectFilesOf(const ShopData& shop) const
    {
        EXPECT_EQ(shop.goods, readFile(goodsfile::FileName));
        EXPECT_EQ(shop.journal, readFile(salesjournal::FileName));
        EXPECT_EQ(movementlog::encode(shop.movements), readFile(movementlog::FileName));
        EXPECT_EQ(receivingfile::encode(shop.receivings), readFile(receivingfile::FileName));
        EXPECT_EQ(barcodefile::encode(shop.barcodes), readFile(barcodefile::FileName));
        EXPECT_TRUE(shop.treeStored);
        QTemporaryDir out;
        ASSERT_TRUE(categoryfile::write(out.filePath(categoryfile::FileName), shop.tree));
        QFile list(out.filePath(categoryfile::FileName));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        EXPECT_EQ(list.readAll(), readFile(categoryfile::FileName));
        EXPECT_EQ(shop.lastReceipt, 17);
    }
};

TEST_F(ServerReplaceTest, FolderLoadedReadsBackAsItsFiles)
{
    writeShopFiles();
    auto store = server();
    EXPECT_TRUE(store->isEmpty());
    store->replaceShop(shopdata::readFolder(dir.path()));
    EXPECT_FALSE(store->isEmpty());
    expectFilesOf(server()->readShop());
    EXPECT_EQ(store->goodsRecords(), readFile(goodsfile::FileName));
    EXPECT_EQ(store->readJournal(), readFile(salesjournal::FileName));

    // A second load replaces every table whole: nothing of the first stays.
    store->replaceShop(ShopData());
    EXPECT_TRUE(store->isEmpty());
    const ShopData empty = store->readShop();
    EXPECT_TRUE(empty.goods.isEmpty());
    EXPECT_TRUE(empty.tree.empty());
    EXPECT_TRUE(empty.journal.isEmpty());
    EXPECT_TRUE(empty.movements.empty());
    EXPECT_TRUE(empty.receivings.empty());
    EXPECT_TRUE(empty.barcodes.empty());
    EXPECT_EQ(empty.lastReceipt, 0);
}

// Each part alone makes the server's shop no longer empty.
TEST_F(ServerReplaceTest, EmptyOnlyWithoutGoodsJournalAndTree)
{
    auto store = server();
    const auto withGoods = [] {
        ShopData shop;
        shop.goods = goodsfile::encodeRecord(goods("Хлеб", "Батон"), 2);
        return shop;
    };
    const auto withJournal = [] {
        ShopData shop;
        shop.journal = salesjournal::encodeRecord({"21.12.2024", "Хлеб", "Батон", "1", "1", "1", "1", "1"});
        return shop;
    };
    const auto withTree = [] {
        ShopData shop;
        shop.treeStored = true;
        return shop;
    };
    for (const ShopData& shop : {withGoods(), withJournal(), withTree()}) {
        store->loadShop(shop);
        EXPECT_FALSE(store->isEmpty());
        // A load finds it no longer empty: refused, and what is stored stays.
        EXPECT_THROW(store->loadShop(ShopData()), SkladixError);
        EXPECT_FALSE(store->isEmpty());
        store->replaceShop(ShopData());
        EXPECT_TRUE(store->isEmpty());
    }
}

// The barcodes go in last; a failure there, the statement refused or the session cut off, must
// leave every table as it was.
TEST_F(ServerReplaceTest, FailureInTheMiddleLeavesTheServerAsBefore)
{
    struct Case
    {
        const char* what;
        const char* action;
        const char* message; // the start of the failure's text
        const char* words;   // the server's words in it
    };
    const Case cases[] = {
        {"refused", "RAISE EXCEPTION 'broken record'", "Ошибка сервера базы данных: ", "broken record"},
        {"cut off", "PERFORM pg_terminate_backend(pg_backend_pid())",
         "Нет связи с сервером базы данных: ", "terminating connection"},
    };
    writeShopFiles();
    const ShopData before = shopdata::readFolder(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = server();
        store->replaceShop(before);
        sql(QStringLiteral("CREATE OR REPLACE FUNCTION fail_barcodes() RETURNS trigger AS $$ BEGIN %1; "
                           "RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(QString::fromLatin1(c.action)));
        sql(QStringLiteral("CREATE TRIGGER fail_barcodes BEFORE INSERT ON skladix_barcodes "
                           "FOR EACH ROW EXECUTE FUNCTION fail_barcodes()"));
        ShopData other;
        other.goods = goodsfile::encodeRecord(goods("Рыба", "Сельдь"), 2);
        other.treeStored = true;
        other.tree = {{0, QStringLiteral("Рыба")}};
        other.barcodes.attach(1, QStringLiteral("4006381333931"));
        other.lastReceipt = 3;
        try {
            store->replaceShop(other);
            ADD_FAILURE() << "replaced";
        } catch (const SkladixError& e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.message))) << e.what();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.words))) << e.what();
        }
        sql(QStringLiteral("DROP TRIGGER fail_barcodes ON skladix_barcodes"));
        // The same store goes on, over a new session where the former was cut off.
        expectFilesOf(store->readShop());
    }
}

} // namespace
