/*
 * Gives each test files in its own temporary folder: raw bytes, goods records, a category tree or
 * a FIFO. A write that fails is reported as a test failure at once.
 */
#include "support/data_folder_test.h"

#include "store/goods_file.h"

#include <QFile>

#include <sys/stat.h>

GoodsItem goods(const QString& category, const QString& name, const QString& qty, const QString& retail,
                const QString& wholesale, const QString& purchase)
{
    GoodsItem item;
    item.Category = category;
    item.Name = name;
    item.Qty = qty;
    item.RetailPrice = retail;
    item.WholesalePrice = wholesale;
    item.PurchasePrice = purchase;
    return item;
}

void DataFolderTest::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray DataFolderTest::readFile(const QString& name) const
{
    QFile file(path(name));
    // A file that cannot be opened reads as empty, the same as one with no bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void DataFolderTest::writeGoods(std::vector<GoodsItem> items) const
{
    QByteArray bytes;
    for (size_t i = 0; i < items.size(); ++i) {
        // The first item gets code 1 and is encoded with the number 2, the second gets 2 and 3.
        // Codes set by the caller are overwritten, in this function's own copy.
        items[i].Code = QString::number(i + 1);
        bytes += goodsfile::encodeRecord(items[i], qint32(i + 2));
    }
    writeFile(goodsfile::FileName, bytes);
}

void DataFolderTest::writeTree(const categoryfile::Forest& nodes) const
{
    ASSERT_TRUE(categoryfile::write(path(categoryfile::FileName), nodes));
}

void DataFolderTest::makeFifo(const QString& name) const
{
    // mkfifo fails when the name is already taken, so an existing file goes first.
    QFile::remove(path(name));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
}
