// Backups and restores over the server, beside those over the data folder's files.

#include "backup/backup_command.h"
#include "backup/backup_copy.h"
#include "backup/restore_command.h"
#include "core/server/server_fixture.h"
#include "files/file_storage.h"
#include "server/shop_data.h"
#include "store/app_state.h"
#include "support/fake_clock.h"

#include <QDir>
#include <QFile>

namespace {

// The tests fill a folder with a shop's files, load it into the server with replaceShop, and
// compare backups and restores with that data. Calls to server() within a test reach the same
// database, so a new store sees what an earlier one saved.
class ServerBackupTest : public ServerTest
{
protected:
    // The same few commands a till runs: a sale and a barcode attached.
    static void work(AppState& state)
    {
        ASSERT_TRUE(state.storage().loadGoods(state));
        // loadBarcodes returns an error text if it fails, so an empty result is success.
        ASSERT_FALSE(state.storage().loadBarcodes());
        // A copy, because sell is handed the state and may change the table while the line is
        // built from the old stock.
        const GoodsItem item = state.GoodsTable[1];
        // The figures are fixed: 3 sold at 10 make 30 and leave 9, which adds up for an item with
        // 12 on hand.
        const Storage::Sold sold = state.storage().sell(
            state,
            {{1,
              item.Qty,
              QStringLiteral("9"),
              {"22.12.2024", item.Category, item.Name, "3", "10", "30", item.Code, "5"},
              {"22.12.2024", "12:00:00", movementkind::Sale, item.Code, "-3", item.Qty, "9", "10", {}, {}}}});
        ASSERT_EQ(sold.lines, 1u) << sold.failure.value_or(QString()).toStdString();
        state.storage().attachBarcode(2, *barcodes::inStoreEan13(2));
    }

    // Every file of a folder by name.
    static std::map<QString, QByteArray> filesOf(const QString& folder)
    {
        // Keyed by name, so comparing two maps checks both which files exist and their bytes.
        // Subfolders are not looked into.
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(folder + u'/' + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[name] = file.readAll();
        }
        return files;
    }

    // Leaves out lastReceipt, which a restore does not take back; the restore test checks it by
    // itself.
    static void expectSameShop(const ShopData& a, const ShopData& b)
    {
        EXPECT_EQ(a.goods, b.goods);
        EXPECT_EQ(a.tree, b.tree);
        EXPECT_EQ(a.treeStored, b.treeStored);
        EXPECT_EQ(a.journal, b.journal);
        EXPECT_EQ(a.movements, b.movements);
        EXPECT_EQ(a.receivings, b.receivings);
        EXPECT_EQ(a.barcodes.pairs(), b.barcodes.pairs());
    }

    // The number is the depth: "Ржаной" lies under "Хлеб".
    const categoryfile::Forest tree{{0, QStringLiteral("Хлеб")}, {1, QStringLiteral("Ржаной")}};
    // Stands still until it is set, so backups made without moving it share one folder name.
    FakeClock clock;
    std::vector<QString> said;
    // Declared after said, which it fills through this.
    backup::Say say = [this](const QString& text) { said.push_back(text); };
};

TEST_F(ServerBackupTest, BackupIsWhatTheFilesGiveForTheSameData)
{
    writeShopFiles();
    // Done before either work() call, so the files and the server start from the same data.
    server()->replaceShop(shopdata::readFolder(dir.path()));

    AppState files(dir.path(), fileStorage(dir.path()));
    work(files);
    const auto fromFiles = backup::backUp(files.storage(), dir.path(), tree, clock, say);
    ASSERT_TRUE(fromFiles);
    // Out of the way, so that the server's backup goes to the same path, which its marker names.
    ASSERT_TRUE(QDir(dir.path()).rename(backup::RootFolder, QStringLiteral("files")));

    AppState onServer(dir.path(), server());
    work(onServer);
    const auto fromServer = backup::backUp(onServer.storage(), dir.path(), tree, clock, say);
    ASSERT_EQ(fromServer, fromFiles);
    EXPECT_EQ(said.size(), 2u);
    // The rename above moved the first backup under "files", and its own folder kept its name.
    const auto expected = filesOf(dir.filePath(QStringLiteral("files/") + QFileInfo(*fromFiles).fileName()));
    EXPECT_EQ(expected.size(), 7u); // the data files but Receipt.number, and the marker
    EXPECT_EQ(filesOf(*fromServer), expected);
}

// A backup folder of the same second used again keeps no copy of barcodes or of a movement log the
// shop no longer has.
TEST_F(ServerBackupTest, BackupAgainLeavesNoFormerCopies)
{
    writeShopFiles();
    auto store = server();
    store->replaceShop(shopdata::readFolder(dir.path()));
    const auto first = backup::backUp(*store, dir.path(), tree, clock, say);
    ASSERT_TRUE(first);
    // Makes sure there is a former copy at all; otherwise its absence later would prove nothing.
    ASSERT_TRUE(QFile::exists(*first + u'/' + barcodefile::FileName));
    ShopData fewer = store->readShop();
    fewer.barcodes = BarcodeIndex();
    fewer.movements.clear();
    store->replaceShop(fewer);
    // The clock has not moved, so this backup goes into the first one's folder.
    ASSERT_EQ(backup::backUp(*store, dir.path(), tree, clock, say), first);
    EXPECT_FALSE(QFile::exists(*first + u'/' + barcodefile::FileName));
    EXPECT_FALSE(QFile::exists(*first + u'/' + movementlog::FileName));
    // Receivings are still in the shop, so their copy must stay: only what the shop lacks is
    // dropped.
    EXPECT_TRUE(QFile::exists(*first + u'/' + receivingfile::FileName));
}

TEST_F(ServerBackupTest, RestoreBringsBackTheBackupAndKeepsTheFormerData)
{
    writeShopFiles();
    AppState state(dir.path(), server());
    auto& store = static_cast<ServerStorage&>(state.storage());
    store.setBackupFolder(dir.path());
    store.replaceShop(shopdata::readFolder(dir.path()));
    // Read back from the server and not from the folder, so that later comparisons are between
    // shops read the same way.
    const ShopData before = store.readShop();
    const auto made = backup::backUp(store, dir.path(), before.tree, clock, say);
    ASSERT_TRUE(made);

    // The sale, the barcode and the new tree make the shop differ from its backup, so a restore
    // that did nothing would be noticed.
    work(state);
    ASSERT_TRUE(store.saveTree({{0, QStringLiteral("Рыба")}}));
    const ShopData changed = store.readShop();

    // Folders are named by the second. A minute later the former data is kept in a folder of its
    // own and does not fall on the backup being restored.
    clock.set(clock.now().addSecs(60));
    said.clear();
    // The backup is chosen by the path of its marker file, not of its folder.
    auto restore = backup::Restore::begin(store, *made + u'/' + backup::MarkerFile, clock, say);
    ASSERT_TRUE(restore) << (said.empty() ? "" : said.front().toStdString());
    std::optional<categoryfile::ReadResult> treeRead;
    ASSERT_TRUE(restore->copyBack(say, [&](const categoryfile::ReadResult& read) { treeRead = read; }));
    restore->finish();
    // The streamed text is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(said.empty()) << said.front().toStdString();
    ASSERT_TRUE(treeRead);
    EXPECT_EQ(treeRead->nodes, before.tree);

    // Read over a new store, so this is what the database holds and not something the restoring
    // store remembers.
    const ShopData after = server()->readShop();
    expectSameShop(after, before);
    // The receipts go on being numbered after the last one sold, as with the files.
    EXPECT_EQ(after.lastReceipt, changed.lastReceipt);
    // The kept folder holds the shop as it was just before the restore, with the sale and the new
    // tree.
    expectSameShop(shopdata::readFolder(restore->keptDir()), changed);
    EXPECT_NE(restore->keptDir(), *made);
}

TEST_F(ServerBackupTest, FailedRestoreLeavesTheServerAsItWas)
{
    writeShopFiles();
    auto store = server();
    store->setBackupFolder(dir.path());
    store->replaceShop(shopdata::readFolder(dir.path()));
    const auto made = backup::backUp(*store, dir.path(), tree, clock, say);
    ASSERT_TRUE(made);
    ShopData changed = store->readShop();
    changed.goods = goodsfile::encodeRecord(goods("Рыба", "Сельдь"), 2);
    changed.journal.clear();
    store->replaceShop(changed);
    // Read again, so the last comparison is with the shop as the server gives it back.
    changed = store->readShop();

    // The error comes at the first barcode stored, in the middle of the restore, so what was
    // replaced before it has to be rolled back. The trigger is made after the last replaceShop,
    // which stores barcodes too.
    sql(QStringLiteral("CREATE FUNCTION fail_barcodes() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                       "'disk full'; END $$ LANGUAGE plpgsql"));
    sql(QStringLiteral("CREATE TRIGGER fail_barcodes BEFORE INSERT ON skladix_barcodes "
                       "FOR EACH ROW EXECUTE FUNCTION fail_barcodes()"));
    said.clear();
    clock.set(clock.now().addSecs(60));
    auto restore = backup::Restore::begin(*store, *made + u'/' + backup::MarkerFile, clock, say);
    ASSERT_TRUE(restore);
    bool treeHanded = false;
    EXPECT_FALSE(restore->copyBack(say, [&](const categoryfile::ReadResult&) { treeHanded = true; }));
    // The program must not be given the backup's tree while the server keeps its former data.
    EXPECT_FALSE(treeHanded);
    ASSERT_EQ(said.size(), 1u);
    // The middle of the message comes from the server and its driver, so only the beginning, the
    // raised text and the end are compared.
    EXPECT_TRUE(
        said[0].startsWith(QStringLiteral("Ошибка при восстановлении с резервной копии: Ошибка сервера "
                                          "базы данных: ")))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("disk full")));
    EXPECT_TRUE(said[0].endsWith(QStringLiteral(". Текущая база не изменена")));
    expectSameShop(store->readShop(), changed);
}

} // namespace
