/*
 * Checks that the table GoodsPreread builds from bytes passed to it during a copy equals the one
 * readRecords makes from the file, and that it gives no table when copy and file differ. The
 * fixture writes one generated file before a test starts. preread() then passes on bytes of the
 * test's choice in the order copied, copyEnded, take, and fileRead() supplies the table to compare
 * with. ByteHash is tested on its own: its value must depend on the bytes and not on how they are
 * cut.
 */
#include "store/byte_hash.h"
#include "store/goods_file.h"
#include "store/goods_preread.h"
#include "store/goods_reading.h"
#include "support/data_folder_test.h"

#include <QFile>
#include <algorithm>

namespace {

// Enough records for several threads, each reading several pieces.
constexpr int Records = 9000;

QByteArray goodsBytes()
{
    QByteArray bytes;
    for (int code = 1; code <= Records; ++code) {
        GoodsItem item = goods(QStringLiteral("Отдел %1").arg(code % 13),
                               QStringLiteral("Товар %1").arg(code), QString::number(code % 50));
        item.Code = QString::number(code);
        // The second argument is one above the record's place in the table, so it runs from 2 to
        // 9001.
        bytes += goodsfile::encodeRecord(item, code + 1);
    }
    return bytes;
}

std::uint64_t hashOf(const QByteArray& bytes, qsizetype part)
{
    ByteHash hash;
    // The last part may be short: 100003 bytes in parts of 4096 make 24 full parts and one of
    // 1699. A part of 0 would never end the loop.
    for (qsizetype at = 0; at < bytes.size(); at += part)
        hash.add(bytes.constData() + at, std::min(part, bytes.size() - at));
    return hash.value();
}

class GoodsPrereadTest : public DataFolderTest
{
protected:
    const QByteArray bytes = goodsBytes();

    void SetUp() override { writeFile(goodsfile::FileName, bytes); }

    // The table a read of the file makes.
    std::vector<GoodsItem> fileRead() const
    {
        QFile file(path(goodsfile::FileName));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Slot 0 is a placeholder and the records follow it, so 9000 records make a table of 9001.
        std::vector<GoodsItem> table(1);
        EXPECT_TRUE(goodsfile::readRecords(file, Records, table));
        return table;
    }

    // The copy passes on `copied` in parts of `part` bytes, then ends.
    std::optional<std::vector<GoodsItem>> preread(const QByteArray& copied, qsizetype part, bool whole = true,
                                                  qsizetype count = Records) const
    {
        GoodsPreread read(path(goodsfile::FileName), count);
        for (qsizetype at = 0; at < copied.size(); at += part)
            read.copied(copied.constData() + at, std::min(part, copied.size() - at));
        read.copyEnded(whole);
        return read.take();
    }
};

} // namespace

TEST(ByteHash, IsTheSameHoweverTheBytesAreCutAndTellsChangesApart)
{
    QByteArray bytes(100003, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    const std::uint64_t whole = hashOf(bytes, bytes.size());
    for (const qsizetype part : {1, 5, 31, 32, 33, 4096, 77824})
        EXPECT_EQ(hashOf(bytes, part), whole) << part;

    QByteArray changed = bytes;
    changed[50000] = char(changed[50000] ^ 1);
    QByteArray swapped = bytes;
    // The swap keeps the length and the set of byte values, 0 to 49 against 56 to 105, so only a
    // hash that minds order tells it apart.
    std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
    QByteArray longer = bytes + '\0';
    QByteArray tailChanged = bytes;
    tailChanged[bytes.size() - 1] = char(tailChanged[bytes.size() - 1] ^ 0x80);
    for (const QByteArray& other : {changed, swapped, longer, tailChanged, bytes.left(bytes.size() - 1)})
        EXPECT_NE(hashOf(other, 4096), whole);
    EXPECT_NE(ByteHash().value(), hashOf(QByteArray(1, '\0'), 1));
}

TEST_F(GoodsPrereadTest, ReadsWhatAReadOfTheFileReadsHoweverTheCopyComes)
{
    const std::vector<GoodsItem> expected = fileRead();
    ASSERT_EQ(expected.size(), size_t(Records) + 1);
    // Parts of 1000 bytes cut through records of 152. The next size holds 4096 whole records,
    // giving parts of 4096, 4096 and 808 records; the last passes everything at once.
    for (const qsizetype part : {qsizetype(1000), qsizetype(4096) * goodsfile::RecordSize, bytes.size()}) {
        const auto table = preread(bytes, part);
        ASSERT_TRUE(table) << part;
        EXPECT_TRUE(*table == expected) << part;
    }
}

TEST_F(GoodsPrereadTest, StandsForNothingUnlessTheCopyHeldTheSameBytesWhole)
{
    QByteArray other = bytes;
    // One flipped bit leaves the length and the record count right, so only the content can give
    // it away.
    other[5000] = char(other[5000] ^ 1);
    const struct
    {
        const char* what;
        QByteArray copied;
        bool whole;
        qsizetype count;
    } cases[] = {
        {"a copy that failed", bytes, false, Records},
        {"a copy that failed part-way", bytes.left(bytes.size() / 2), false, Records},
        {"a copy of other bytes", other, true, Records},
        {"a copy of fewer records", bytes.left(bytes.size() - goodsfile::RecordSize), true, Records},
        {"a copy of more records", bytes, true, Records - 1},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(preread(c.copied, 4096, c.whole, c.count)) << c.what;
}

TEST_F(GoodsPrereadTest, AFileThatChangedSinceTheCopyReadItStandsForNothing)
{
    QByteArray changed = bytes;
    // This byte is at offset 149 of the last 152-byte record, beyond its text fields, so the texts
    // would decode the same and the table must still be refused.
    changed[bytes.size() - 3] = 'x';
    writeFile(goodsfile::FileName, changed);
    EXPECT_FALSE(preread(bytes, 4096));
    ASSERT_TRUE(QFile::remove(path(goodsfile::FileName)));
    EXPECT_FALSE(preread(bytes, 4096));
}
