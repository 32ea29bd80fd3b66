// A till reads every goods item of the server at start-up, whatever the texts hold.

#include "server/server_goods_read.h"
#include "server_fixture.h"

namespace {

class ServerGoodsReadTest : public ServerDatabaseTest
{
};

TEST_F(ServerGoodsReadTest, GoodsReadBackWhateverTheirTextsHold)
{
    const std::vector<GoodsItem> items{
        goods("Овощи", "Морковь", "5", "10"),
        // The separator the server joins a row's texts with, inside a text: the rows are read one by one.
        goods("Овощи", QStringLiteral("Лук\x1f") + QStringLiteral("репка"), "10", "7"),
        goods(QString(), QString(), QString(), QString(), QString(), QString()),
        goods("Фрукты", "Яблоко ''; DROP", "3", "20"),
    };
    ServerStorage schema(connection());
    for (size_t count = 0; count <= items.size(); ++count) {
        SCOPED_TRACE(count);
        TestSql(database).value("TRUNCATE skladix_goods");
        {
            const auto seed = till();
            for (size_t i = 0; i < count; ++i)
                add(*seed, items[i]);
        }
        const auto read = till();
        ASSERT_EQ(read->GoodsCount, qint32(count) + 1);
        for (size_t i = 0; i < count; ++i) {
            GoodsItem expected = items[i];
            expected.Code = QString::number(i + 1);
            EXPECT_EQ(read->GoodsTable[i + 1], expected);
        }
    }
}

TEST_F(ServerGoodsReadTest, GapInTheCodesIsNoGoodsRead)
{
    {
        const auto seed = till();
        add(*seed, goods("Овощи", "Морковь"));
        add(*seed, goods("Овощи", "Лук"));
        add(*seed, goods("Овощи", "Свёкла"));
    }
    TestSql(database).value("DELETE FROM skladix_goods WHERE code = 2");
    AppState state(dir.path(), std::make_unique<ServerStorage>(connection()));
    EXPECT_FALSE(state.storage().loadGoods(state));
    EXPECT_EQ(state.GoodsCount, 1);
    EXPECT_EQ(state.GoodsTable.size(), 1u);
}

} // namespace
