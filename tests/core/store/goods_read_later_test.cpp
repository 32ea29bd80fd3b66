#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/goods_file.h"
#include "store/goods_reading.h"
#include "support/data_folder_test.h"
#include "support/injected_fault.h"

#include <QFile>
#include <vector>

namespace {

// Enough records to be read on worker threads once the window shows.
constexpr int Records = 12000;

GoodsItem goods(int code, const QString& category)
{
    GoodsItem item;
    item.Category = category;
    item.Code = QString::number(code);
    item.Name = QStringLiteral("Товар %1").arg(code % 977);
    item.Qty = QString::number(code % 50);
    item.Supplier = QStringLiteral("Поставщик %1").arg(code % 7);
    return item;
}

// `records` goods of a few categories; those at `uncategorised` (positions from 0) have none.
QByteArray goodsFile(int records, const std::vector<int>& uncategorised = {})
{
    QByteArray bytes;
    for (int p = 0; p < records; ++p) {
        const bool none = std::find(uncategorised.begin(), uncategorised.end(), p) != uncategorised.end();
        bytes += goodsfile::encodeRecord(
            goods(p + 1, none ? QString() : QStringLiteral("Отдел %1").arg(p % 9)), p + 2);
    }
    return bytes;
}

class GoodsReadLaterTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};
    std::vector<bool> results;

    void begin()
    {
        goodsfile::beginOpen(dir.path(), state, [this](bool read) { results.push_back(read); });
    }

    // The state Open leaves over the same folder.
    void expectAsOpen()
    {
        AppState opened(dir.path(), fileStorage(dir.path()));
        const bool read = goodsfile::Open(opened);
        EXPECT_EQ(results, std::vector<bool>{read});
        EXPECT_EQ(state.GoodsCount, qint32(opened.GoodsCount));
        EXPECT_TRUE(state.GoodsTable == opened.GoodsTable);
        EXPECT_EQ(state.goodsFileUnloaded, opened.goodsFileUnloaded);
    }
};

} // namespace

TEST_F(GoodsReadLaterTest, ALargeFileOfCategorisedGoodsIsReadUntilTheTableIsFirstUsed)
{
    writeFile(goodsfile::FileName, goodsFile(Records));
    begin();
    EXPECT_TRUE(state.goodsRead.pending());
    EXPECT_TRUE(results.empty());
    // The list shown at start-up, of no category, is known; no other.
    EXPECT_TRUE(state.surelyNoGoodsIn(QString()));
    EXPECT_FALSE(state.surelyNoGoodsIn(QStringLiteral("Отдел 1")));

    EXPECT_EQ(state.GoodsCount, Records + 1);
    EXPECT_FALSE(state.goodsRead.pending());
    EXPECT_FALSE(state.surelyNoGoodsIn(QString()));
    expectAsOpen();
}

// A file that is small, missing, empty, or holds goods of no category is read before it returns.
TEST_F(GoodsReadLaterTest, AnyOtherFileIsReadAtOnceAsOpenReadsIt)
{
    const struct
    {
        const char* what;
        std::optional<QByteArray> file;
    } cases[] = {
        {"no file", std::nullopt},
        {"an empty file", QByteArray()},
        {"a small file", goodsFile(100)},
        {"the first goods of no category", goodsFile(Records, {0})},
        {"goods of no category in the middle", goodsFile(Records, {Records / 2, Records / 2 + 1})},
        {"the last goods of no category", goodsFile(Records, {Records - 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path(goodsfile::FileName));
        if (c.file)
            writeFile(goodsfile::FileName, *c.file);
        state.clearGoods();
        results.clear();
        begin();
        EXPECT_FALSE(state.goodsRead.pending());
        expectAsOpen();
    }
}

// The reads after the check of the categories are the worker's: whichever fails, or finds the file
// cut, the first use of the table says so and finds the state a failed Open leaves.
TEST_F(GoodsReadLaterTest, AReadFailingAfterTheStartLeavesTheStateOfAFailedOpen)
{
    const QByteArray bytes = goodsFile(Records);
    writeFile(goodsfile::FileName, bytes);
    int checks = 0;
    {
        QFile file(path(goodsfile::FileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const InjectedFault counting(0, {EIO}, fileio::Call::Read);
        ASSERT_TRUE(goodsfile::everyItemCategorised(file, Records));
        checks = counting.calls();
    }
    for (const int k : {1, 5, 20}) {
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(testing::Message() << "read " << k << (cut ? ", file cut" : ", read error"));
            writeFile(goodsfile::FileName, bytes);
            AppState later(dir.path(), fileStorage(dir.path()));
            int calls = 0;
            const QString file = path(goodsfile::FileName);
            fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
                if (call != fileio::Call::Read || ++calls != checks + k)
                    return std::nullopt;
                if (!cut)
                    return fileio::Fault{EIO};
                QFile::resize(file, bytes.size() / 2);
                return std::nullopt;
            });
            std::vector<bool> read;
            goodsfile::beginOpen(dir.path(), later, [&](bool r) { read.push_back(r); });
            EXPECT_TRUE(later.goodsRead.pending());
            EXPECT_EQ(later.GoodsTable.size(), 1u);
            fileio::setFaultHook({});
            EXPECT_EQ(read, std::vector<bool>{false});
            EXPECT_EQ(later.GoodsCount, 1);
            EXPECT_TRUE(later.goodsFileUnloaded);
        }
    }
}

// A state that goes while its goods are still read waits for the worker, which reads into a table of
// its own.
TEST_F(GoodsReadLaterTest, AStateEndedBeforeTheReadIsUsedEndsCleanly)
{
    writeFile(goodsfile::FileName, goodsFile(Records));
    bool called = false;
    {
        AppState ended(dir.path(), fileStorage(dir.path()));
        goodsfile::beginOpen(dir.path(), ended, [&](bool) { called = true; });
        EXPECT_TRUE(ended.goodsRead.pending());
    }
    EXPECT_FALSE(called);
}
