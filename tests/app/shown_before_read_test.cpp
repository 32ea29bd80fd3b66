#include "catalog/goods_list_model.h"
#include "store/file_io.h"
#include "store/goods_file.h"
#include "store/goods_reading.h"
#include "support/app_test.h"

#include <QApplication>
#include <QFile>
#include <QThread>

namespace {

constexpr int Records = 12000;

class ShownBeforeReadTest : public AppTest
{
protected:
    // A shop of many goods, each in a category of the tree: the window shows before they are read.
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}, {0, QStringLiteral("Хлеб")}});
        std::vector<GoodsItem> items;
        items.reserve(Records);
        for (int i = 0; i < Records; ++i)
            items.push_back(goods(i % 2 ? QStringLiteral("Молоко") : QStringLiteral("Хлеб"),
                                  QStringLiteral("Товар %1").arg(i)));
        writeGoods(items);
    }
};

bool onEventThread()
{
    return QThread::currentThread() == qApp->thread();
}

} // namespace

TEST_F(ShownBeforeReadTest, TheWindowIsBuiltBeforeTheGoodsAreReadAndTheirFirstUseWaitsForThem)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(state->goodsRead.pending());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(goodsColumn(0), QStringList{QString()});

    chooseCategory(QStringLiteral("Молоко"));
    EXPECT_FALSE(state->goodsRead.pending());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(goodsColumn(0).size(), Records / 2);
    EXPECT_EQ(state->GoodsCount, Records + 1);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// Painted, the window begins the goods orders from the event loop, and with them waits for the goods.
TEST_F(ShownBeforeReadTest, TheEventLoopAfterTheFirstPaintFinishesTheRead)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(state->goodsRead.pending());
    main().grab();
    QCoreApplication::processEvents();
    EXPECT_FALSE(state->goodsRead.pending());
    EXPECT_TRUE(state->goodsOrder.prepared());
}

// The reads of the worker threads after the check of the categories: a failure among them is said
// at the first use, which finds no goods loaded and the file guarded as after a failed start.
TEST_F(ShownBeforeReadTest, AReadFailingOnceTheWindowIsBuiltIsSaidAtTheFirstUse)
{
    int checks = 0;
    {
        QFile file(path(goodsfile::FileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
            if (call == fileio::Call::Read && !onEventThread())
                ++checks;
            return std::nullopt;
        });
        ASSERT_TRUE(goodsfile::everyItemCategorised(file, Records));
        fileio::setFaultHook({});
    }
    int calls = 0;
    fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
        if (call != fileio::Call::Read || onEventThread() || ++calls != checks + 3)
            return std::nullopt;
        return fileio::Fault{EIO};
    });
    ASSERT_TRUE(start());
    EXPECT_TRUE(state->goodsRead.pending());
    EXPECT_TRUE(ui.messages().isEmpty());

    chooseCategory(QStringLiteral("Молоко"));
    fileio::setFaultHook({});
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Ошибка при загрузке базы")});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(goodsColumn(0), QStringList{QString()});
    EXPECT_EQ(state->GoodsCount, 1);
    EXPECT_EQ(state->GoodsTable.size(), 1u);
    EXPECT_TRUE(state->goodsFileUnloaded);
}
