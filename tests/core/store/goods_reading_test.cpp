/*
 * Holds the bulk reading of the goods file to a simple standard: whatever the texts and however
 * many threads, table slot p + 1 must equal what decodeRecord makes of record p alone. goodsFile()
 * builds the raw bytes from a rule for one field, so that damaged fields can be written too. The
 * failure tests use the fault hook to make a chosen Read call fail, or to halve the file under it,
 * and expect the load to be refused. The hook stays set until it is replaced, so they clear it
 * before checking results.
 */
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/goods_file.h"
#include "store/goods_reading.h"
#include "store/goods_record.h"
#include "support/data_folder_test.h"
#include "support/injected_fault.h"

#include <QFile>
#include <functional>

namespace {

// Enough records for several threads, each reading several pieces.
constexpr int Records = 12000;

// The bytes of one field of record p: the length byte, then at most width - 1 bytes.
using FieldBytes = std::function<QByteArray(int p, int width)>;

// A Base.db whose every field of every record is made by the same rule.
QByteArray goodsFile(const FieldBytes& make)
{
    // Zeros stay wherever a rule gives fewer bytes than the field is wide, and in the bytes after
    // the last field.
    QByteArray bytes(qsizetype(Records) * goodsfile::RecordSize, '\0');
    for (int p = 0; p < Records; ++p) {
        char* record = bytes.data() + qsizetype(p) * goodsfile::RecordSize;
        for (const goodsrecord::Field& f : goodsrecord::Fields) {
            // Cut to the width, as a rule may return more than fits and the copy below would run
            // into the next field.
            const QByteArray field = make(p, f.width).left(f.width);
            std::memcpy(record + f.offset, field.constData(), size_t(field.size()));
        }
    }
    return bytes;
}

QByteArray text(const QByteArray& chars, int width)
{
    // Only the length byte is capped here; goodsFile() cuts the characters. Thirteen characters
    // for a width of 6 give a length byte of 5 and all 13 characters, of which the first 5 reach
    // the record.
    return char(std::min<qsizetype>(chars.size(), width - 1)) + chars;
}

class GoodsReadingTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};
};

} // namespace

TEST_F(GoodsReadingTest, EveryRecordReadsAsItDecodesAlone)
{
    const struct
    {
        const char* what;
        FieldBytes make;
    } cases[] = {
        {"the same text in every record", [](int, int w) { return text("\xCC\xEE\xEB\xEE\xEA\xEE 1", w); }},
        {"a text of each record's own", [](int p, int w) { return text(QByteArray::number(p), w); }},
        {"a long text of each record's own, past the room for texts",
         [](int p, int w) { return text("\xD2\xEE\xE2\xE0\xF0 \xB9 " + QByteArray::number(p), w); }},
        {"a few texts alike in their first characters",
         [](int p, int w) { return text("\xD1\xEA\xEB\xE0\xE4 \xB9" + QByteArray::number(p % 7), w); }},
        {"repeated and own texts in turn",
         [](int p, int w) { return text(p % 2 ? QByteArray::number(p) : QByteArray("12,5"), w); }},
        {"empty texts", [](int, int) { return QByteArray(1, '\0'); }},
        {"filler that differs after the same text",
         [](int p, int w) { return text("ab", w) + char(p % 256) + char(p % 251); }},
        {"a length byte beyond the field, with and without filler",
         [](int p, int w) {
             // With a width of 6, odd records hold the byte 255 and five x, even ones the true
             // length 5 and the same five x.
             return p % 2 ? QByteArray(1, '\xFF') + QByteArray(w, 'x') : text(QByteArray(w, 'x'), w);
         }},
        {"a byte the code page lacks beside the question mark",
         [](int p, int w) { return text(p % 3 ? QByteArray("a\x98z") : QByteArray("a?z"), w); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = goodsFile(c.make);
        writeFile(goodsfile::FileName, bytes);
        // A fresh state for each case, so that no goods of the case before can stand in for a
        // record that was not read.
        AppState opened(dir.path(), fileStorage(dir.path()));
        ASSERT_TRUE(goodsfile::Open(opened));
        ASSERT_EQ(opened.GoodsTable.size(), size_t(Records) + 1);
        EXPECT_EQ(opened.GoodsCount, Records + 1);
        for (int p = 0; p < Records; ++p) {
            const GoodsItem expected =
                goodsfile::decodeRecord(bytes.constData() + qsizetype(p) * goodsfile::RecordSize);
            ASSERT_EQ(opened.GoodsTable[size_t(p) + 1], expected) << "record " << p;
        }
    }
}

// Whichever read fails, on whichever thread, and a file cut while it is read: nothing is loaded.
TEST_F(GoodsReadingTest, AFailedReadAnywhereLeavesTheTableAsBefore)
{
    const QByteArray bytes = goodsFile([](int p, int w) { return text(QByteArray::number(p), w); });
    writeFile(goodsfile::FileName, bytes);
    int reads = 0;
    {
        const InjectedFault counting(0, {EIO}, fileio::Call::Read);
        ASSERT_TRUE(goodsfile::Open(state));
        reads = counting.calls();
    }
    // With this many reads, the first two and the last two picked below are four separate reads.
    ASSERT_GT(reads, 4);

    for (const int k : {1, 2, reads / 2, reads - 1, reads}) {
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(testing::Message() << "read " << k << (cut ? ", file cut" : ", read error"));
            // The round before may have left the file cut to half, so it is written afresh.
            writeFile(goodsfile::FileName, bytes);
            AppState opened(dir.path(), fileStorage(dir.path()));
            int calls = 0;
            const QString file = path(goodsfile::FileName);
            fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
                // Calls of other kinds stop at the first test and are not counted; only the k-th
                // Read goes on.
                if (call != fileio::Call::Read || ++calls != k)
                    return std::nullopt;
                if (!cut)
                    return fileio::Fault{EIO};
                // The hook reports no fault for this read, but the file now ends after 6000 of its
                // 12000 records.
                QFile::resize(file, bytes.size() / 2);
                return std::nullopt;
            });
            const bool loaded = goodsfile::Open(opened);
            // Cleared as soon as Open returns, since the hook refers to locals of this round.
            fileio::setFaultHook({});
            EXPECT_FALSE(loaded);
            // One slot and a count of 1 are the empty table: slot 0 holds no record. The flag is
            // what tells a failed load from a file without goods.
            EXPECT_EQ(opened.GoodsTable.size(), 1u);
            EXPECT_EQ(opened.GoodsCount, 1);
            EXPECT_TRUE(opened.goodsFileUnloaded);
        }
    }
}

// However many threads read, the table is the one a single thread reads, and a short file or a failed
// read fails alike. The records mix own, repeated, empty and damaged texts.
TEST_F(GoodsReadingTest, AnyNumberOfThreadsReadsWhatOneReads)
{
    const QByteArray bytes = goodsFile([](int p, int w) {
        switch (p % 5) {
        case 0:
            return text(QByteArray::number(p), w);
        case 1:
            return text("12,5", w);
        case 2:
            return QByteArray(1, '\xFF') + QByteArray(w, 'x');
        case 3:
            return QByteArray(1, '\0');
        default:
            return text("\xD1\xEA\xEB\xE0\xE4 " + QByteArray::number(p % 97), w);
        }
    });
    writeFile(goodsfile::FileName, bytes);
    // One open file serves all the reads below, so each has to start from the first record
    // wherever the one before it stopped.
    QFile file(path(goodsfile::FileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto read = [&](qsizetype count, unsigned threads, std::vector<GoodsItem>& table) {
        // Back to slot 0 alone, so that records of an earlier read are not taken for this one's.
        table.assign(1, GoodsItem{});
        return goodsfile::readRecords(file, count, table, threads);
    };
    std::vector<GoodsItem> alone;
    ASSERT_TRUE(read(Records, 1, alone));
    ASSERT_EQ(alone.size(), size_t(Records) + 1);
    // Steps of 7 still meet all five kinds of record: 0, 7, 14, 21 and 28 leave 0, 2, 4, 1 and 3
    // when divided by 5.
    for (int p = 0; p < Records; p += 7) {
        ASSERT_EQ(alone[size_t(p) + 1],
                  goodsfile::decodeRecord(bytes.constData() + qsizetype(p) * goodsfile::RecordSize))
            << "record " << p;
    }

    for (const unsigned threads : {1u, 2u, 3u, 5u, 7u, 13u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        std::vector<GoodsItem> table;
        ASSERT_TRUE(read(Records, threads, table));
        EXPECT_TRUE(table == alone);

        // Fewer records than the file holds, ending inside a piece.
        ASSERT_TRUE(read(Records - 700, threads, table));
        ASSERT_EQ(table.size(), size_t(Records) - 699);
        // This form of std::equal walks the length of the first table only, so the longer one may
        // go on past it. The size check above is what rules out missing records.
        EXPECT_TRUE(std::equal(table.begin(), table.end(), alone.begin()));

        // More than it holds: the file is short.
        EXPECT_FALSE(read(Records + 1, threads, table));

        int calls = 0;
        fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
            // The count is shared by all the threads of one read, so the fifth Read fails
            // whichever of them makes it.
            if (call == fileio::Call::Read && ++calls == 5)
                return fileio::Fault{EIO};
            return std::nullopt;
        });
        const bool failed = !read(Records, threads, table);
        fileio::setFaultHook({});
        EXPECT_TRUE(failed);
    }
}
