/*
 * Exercises the goods file against real files in a test folder: encoding of records, loading,
 * appending, rewriting in place, and how failures are reported. An item's code is its index in
 * GoodsTable and also fixes its place in the file, at (code - 1) * 152 bytes, so table and file
 * must grow in step. Slot 0 of the table holds no goods, which makes GoodsCount one more than the
 * number of items. Data goes from a prepared file through Open into the state, and back through
 * Save for a new item or Reg for an edited one.
 */
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "support/data_folder_test.h"
#include "support/injected_fault.h"

#include <QFile>
#include <QRandomGenerator>
#include <unistd.h>

namespace {

class GoodsFileTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};

    // The code is taken from GoodsCount before it is raised, so it equals the index the item lands
    // on: with six goods loaded GoodsCount is 7 and the new item gets code 7. Nothing reaches the
    // file until Save.
    void add(const GoodsItem& item)
    {
        GoodsItem entry = item;
        entry.Code = QString::number(state.GoodsCount);
        state.GoodsTable.push_back(entry);
        ++state.GoodsCount;
    }
};

} // namespace

TEST_F(GoodsFileTest, RecordHasTheFixedLayout)
{
    GoodsItem item = goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), QStringLiteral("12"),
                           QStringLiteral("12,5"), QStringLiteral("11"), QStringLiteral("9,75"));
    item.Code = QStringLiteral("7");
    item.Showcase = QStringLiteral("A1");
    item.Supplier = QStringLiteral("Ферма");
    item.MinStock = QStringLiteral("3");
    const QByteArray record = goodsfile::encodeRecord(item, 8);

    QByteArray expected(152, '\0');
    // A text is stored as one length byte and then its characters, one byte per letter: the six
    // letters of Молоко fill offsets 0 to 6, and the rest of the slot up to 21 stays zero.
    auto put = [&](int offset, const QByteArray& text) {
        expected[offset] = char(text.size());
        expected.replace(offset + 1, text.size(), text);
    };
    put(0, "\xCC\xEE\xEB\xEE\xEA\xEE"); // Молоко
    put(21, "\xCA\xE5\xF4\xE8\xF0");    // Кефир
    put(52, "12");
    put(58, "A1");
    put(89, "12,5");
    put(96, "11");
    put(103, "9,75");
    put(110, "\xD4\xE5\xF0\xEC\xE0"); // Ферма
    put(131, "7");
    put(138, "3");
    // The count starts at offset 148 with its low byte first. The whole array is compared, so
    // unused bytes have to be zero as well.
    expected[148] = 8;
    EXPECT_EQ(record, expected);
    EXPECT_EQ(goodsfile::decodeRecord(record.constData()), item);
    EXPECT_EQ(goodsfile::storedCount(record.constData()), 8);
}

TEST_F(GoodsFileTest, FieldsKeepTheirFirstCharacters)
{
    GoodsItem item =
        goods(QString(25, u'к'), QString(40, u'н'), QStringLiteral("123456"), QStringLiteral("12345,67"));
    // Texts are cut by characters, not by value: 12345,67 keeps its first six and comes back
    // ending in the comma.
    const GoodsItem back = goodsfile::decodeRecord(goodsfile::encodeRecord(item, 2).constData());
    EXPECT_EQ(back.Category, QString(20, u'к'));
    EXPECT_EQ(back.Name, QString(30, u'н'));
    EXPECT_EQ(back.Qty, QStringLiteral("12345"));
    EXPECT_EQ(back.RetailPrice, QStringLiteral("12345,"));
}

TEST_F(GoodsFileTest, OpenLoadsWholeRecordsAndIgnoresTrailingBytes)
{
    writeGoods({goods("A", "1"), goods("A", "2"), goods("B", "3"), goods("B", "4"), goods("C", "5"),
                goods("C", "6")});
    QByteArray bytes = readFile(goodsfile::FileName);
    bytes.append(88, 'z');
    writeFile(goodsfile::FileName, bytes);
    // Six records take 912 bytes and the 88 added ones are too few for a seventh.
    ASSERT_EQ(bytes.size(), 1000);

    ASSERT_TRUE(goodsfile::Open(state));
    EXPECT_EQ(state.GoodsCount, 7);
    ASSERT_EQ(state.GoodsTable.size(), 7u);
    EXPECT_EQ(state.GoodsTable[6].Name, QStringLiteral("6"));
    EXPECT_EQ(state.GoodsTable[6].Code, QStringLiteral("6"));

    // The next item is appended over the stray bytes.
    add(goods("C", "7"));
    ASSERT_TRUE(goodsfile::Save(state));
    const QByteArray after = readFile(goodsfile::FileName);
    // The seventh record runs from 912 to 1064, past the old end at 1000, so none of the extra
    // bytes survive.
    ASSERT_EQ(after.size(), 7 * 152);
    EXPECT_EQ(after.left(912), bytes.left(912));
    EXPECT_EQ(goodsfile::decodeRecord(after.constData() + 912).Name, QStringLiteral("7"));
    EXPECT_EQ(goodsfile::storedCount(after.constData() + 912), 8);
}

TEST_F(GoodsFileTest, MissingAndEmptyFiles)
{
    // A missing file gives false and an empty one true, yet both leave GoodsCount at 1, the value
    // for a table without goods.
    EXPECT_FALSE(goodsfile::Open(state));
    EXPECT_EQ(state.GoodsCount, 1);

    writeFile(goodsfile::FileName, {});
    EXPECT_TRUE(goodsfile::Open(state));
    EXPECT_EQ(state.GoodsCount, 1);

    // The first item creates the file anew with one record whose stored count is 2.
    add(goods("A", "first"));
    ASSERT_TRUE(goodsfile::Save(state));
    const QByteArray bytes = readFile(goodsfile::FileName);
    ASSERT_EQ(bytes.size(), 152);
    EXPECT_EQ(goodsfile::storedCount(bytes.constData()), 2);
}

TEST_F(GoodsFileTest, RegRewritesOneRecordInPlace)
{
    std::vector<GoodsItem> items;
    for (int i = 1; i <= 7; ++i)
        items.push_back(goods("A", QString::number(i)));
    writeGoods(items);
    ASSERT_TRUE(goodsfile::Open(state));
    const QByteArray before = readFile(goodsfile::FileName);

    state.GoodsTable[5].Name = QStringLiteral("новое имя");
    // Code 5 selects the bytes from 4 * 152 = 608 up to 760; those on either side must not change.
    state.EditCode = 5;
    goodsfile::Reg(state);
    const QByteArray after = readFile(goodsfile::FileName);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(608), before.left(608));
    EXPECT_EQ(after.mid(760), before.mid(760));
    EXPECT_EQ(goodsfile::decodeRecord(after.constData() + 608).Name, QStringLiteral("новое имя"));
}

TEST_F(GoodsFileTest, RegFailsWhenTheFileIsGone)
{
    writeGoods({goods("A", "1")});
    ASSERT_TRUE(goodsfile::Open(state));
    QFile::remove(path(goodsfile::FileName));
    state.EditCode = 1;
    EXPECT_THROW(goodsfile::Reg(state), SkladixError);
    EXPECT_FALSE(QFile::exists(path(goodsfile::FileName)));
    state.EditCode = 9;
    EXPECT_THROW(goodsfile::Reg(state), SkladixError);
}

TEST_F(GoodsFileTest, FailedSaveTakesTheItemBackSoRecordsStayAtTheirCodes)
{
    writeGoods({goods("A", "one")});
    ASSERT_TRUE(goodsfile::Open(state));
    ASSERT_TRUE(QFile::rename(path(goodsfile::FileName), path("moved")));
    add(goods("A", "lost"));
    EXPECT_FALSE(goodsfile::Save(state));
    // If the lost item stayed in the table, the next one would get code 3 while its record stood
    // second in the file, and a reload would number it 2.
    EXPECT_EQ(state.GoodsCount, 2);
    EXPECT_EQ(state.GoodsTable.size(), 2u);

    ASSERT_TRUE(QFile::rename(path("moved"), path(goodsfile::FileName)));
    add(goods("A", "two"));
    ASSERT_TRUE(goodsfile::Save(state));

    AppState restarted(dir.path(), fileStorage(dir.path()));
    ASSERT_TRUE(goodsfile::Open(restarted));
    ASSERT_EQ(restarted.GoodsCount, 3);
    EXPECT_EQ(restarted.GoodsTable[2].Name, QStringLiteral("two"));
    EXPECT_EQ(restarted.GoodsTable[2].Code, QStringLiteral("2"));
}

TEST_F(GoodsFileTest, AnExistingFileThatWasNotLoadedIsNeverWrittenOver)
{
    writeGoods({goods("A", "1"), goods("A", "2")});
    const QByteArray before = readFile(goodsfile::FileName);
    {
        // The fault is confined to this block, so the later readFile sees the real bytes; fired()
        // shows that Open failed on the read and not earlier.
        const InjectedFault readError(1, {EIO}, fileio::Call::Read);
        EXPECT_FALSE(goodsfile::Open(state));
        EXPECT_TRUE(readError.fired());
    }
    EXPECT_TRUE(state.goodsFileUnloaded);
    EXPECT_EQ(state.GoodsCount, 1);

    // With GoodsCount still 1 this item gets code 1, whose place at offset 0 already holds a
    // stored record, so Save has to refuse.
    add(goods("A", "new"));
    EXPECT_FALSE(goodsfile::Save(state));
    EXPECT_EQ(readFile(goodsfile::FileName), before);
}

TEST_F(GoodsFileTest, AFolderInPlaceOfTheFileIsNotLoadedAndNotReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(goodsfile::FileName));
    EXPECT_FALSE(goodsfile::Open(state));
    EXPECT_TRUE(state.goodsFileUnloaded);
    add(goods("A", "new"));
    EXPECT_FALSE(goodsfile::Save(state));
    EXPECT_EQ(state.GoodsCount, 1);
    EXPECT_TRUE(QFileInfo(path(goodsfile::FileName)).isDir());
}

TEST_F(GoodsFileTest, RandomBytesLoadWithoutLeavingTheTable)
{
    // The fixed seed gives the same bytes on every run.
    QRandomGenerator random(42);
    QByteArray bytes(152 * 5 + 17, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    writeFile(goodsfile::FileName, bytes);
    ASSERT_TRUE(goodsfile::Open(state));
    // The 777 bytes hold five whole records, and slot 0 makes the count 6.
    EXPECT_EQ(state.GoodsCount, 6);
    EXPECT_EQ(state.GoodsTable.size(), 6u);
    // A random length byte can be as high as 255, but a name must still stop at its 30-character
    // field.
    for (const GoodsItem& item : state.GoodsTable)
        EXPECT_LE(item.Name.size(), 30);
}
