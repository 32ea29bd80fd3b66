// A shop read from a data folder or a backup folder, with no server.

#include "server/shop_data.h"
#include "store/error.h"
#include "support/data_folder_test.h"

#include "barcodes/barcode_file.h"
#include "sales/receipt_number.h"
#include "stock/movement_log.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QDir>

namespace {

using ShopDataTest = DataFolderTest;

TEST_F(ShopDataTest, MissingFilesAreEmptyAndCutRecordsLeftOut)
{
    const ShopData none = shopdata::readFolder(dir.path());
    EXPECT_TRUE(none.goods.isEmpty());
    EXPECT_FALSE(none.treeStored);
    EXPECT_TRUE(none.journal.isEmpty());
    EXPECT_TRUE(none.movements.empty());
    EXPECT_TRUE(none.receivings.empty());
    EXPECT_TRUE(none.barcodes.empty());
    EXPECT_EQ(none.lastReceipt, 0);

    writeGoods({goods("Хлеб", "Батон"), goods("Хлеб", "Бородинский")});
    const QByteArray whole = readFile(goodsfile::FileName);
    writeFile(goodsfile::FileName, whole + QByteArray(40, 'x'));
    const QByteArray sale =
        salesjournal::encodeRecord({"21.12.2024", "Хлеб", "Батон", "1", "1", "1", "1", "1"});
    writeFile(salesjournal::FileName, sale + sale.left(50));
    writeTree({});
    const ShopData read = shopdata::readFolder(dir.path());
    EXPECT_EQ(read.goods, whole);
    EXPECT_EQ(read.journal, sale);
    EXPECT_TRUE(read.treeStored);
}

TEST_F(ShopDataTest, DamagedFileIsRefusedByName)
{
    struct Case
    {
        QString file;
        QByteArray bytes; // empty: a folder in the file's place
    };
    const std::vector<Case> cases{
        {categoryfile::FileName, "SKLX"},
        {barcodefile::FileName, "SKLXBARCODES 1\n1 4006381333931\n2 4006381333931\n"},
        {receiptnumber::FileName, "seventeen"},
        {goodsfile::FileName, {}},
        {movementlog::FileName, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QTemporaryDir folder;
        const QString path = folder.filePath(c.file);
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        try {
            shopdata::readFolder(folder.path());
            ADD_FAILURE() << "read";
        } catch (const SkladixError& e) {
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path))) << e.what();
        }
    }
}

} // namespace
