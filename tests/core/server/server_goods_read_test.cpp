// A till reads every goods item of the server at start-up, whatever the texts hold.

#include "server/server_goods_read.h"
#include "server_database_test.h"

namespace {

constexpr ServerStorage::GoodsAhead Reads[] = {ServerStorage::GoodsAhead::No,
                                               ServerStorage::GoodsAhead::Read};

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
        for (const auto ahead : Reads) {
            const auto read = till(ahead);
            ASSERT_EQ(read->GoodsCount, qint32(count) + 1);
            for (size_t i = 0; i < count; ++i) {
                GoodsItem expected = items[i];
                expected.Code = QString::number(i + 1);
                EXPECT_EQ(read->GoodsTable[i + 1], expected);
            }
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
    for (const auto ahead : Reads) {
        AppState state(dir.path(), std::make_unique<ServerStorage>(connection(), ahead));
        EXPECT_FALSE(state.storage().loadGoods(state));
        EXPECT_EQ(state.GoodsCount, 1);
        EXPECT_EQ(state.GoodsTable.size(), 1u);
    }
}

// A large table is read in parts at once; every part joins the table at its place.
TEST_F(ServerGoodsReadTest, LargeTableReadWholeAndInOrder)
{
    constexpr int Count = 45001;
    ServerStorage schema(connection());
    TestSql sql(database);
    sql.value(QStringLiteral("INSERT INTO skladix_goods SELECT g, 'Отдел ' || (g % 13), 'Товар ' || g, "
                             "(g % 7)::text, '', (g % 100)::text, '', '', 'Поставщик', g::text, '', %1 "
                             "FROM generate_series(1, %2) g")
                  .arg(Count + 1)
                  .arg(Count));
    const auto expected = [](int code) {
        GoodsItem item =
            goods(QStringLiteral("Отдел %1").arg(code % 13), QStringLiteral("Товар %1").arg(code),
                  QString::number(code % 7), QString::number(code % 100), QString(), QString());
        item.Supplier = QStringLiteral("Поставщик");
        item.Code = QString::number(code);
        return item;
    };
    for (const auto ahead : Reads) {
        const auto state = till(ahead);
        EXPECT_EQ(state->GoodsCount, Count + 1);
        int wrong = 0;
        for (int code = 1; code < state->GoodsCount; ++code)
            wrong += state->GoodsTable[size_t(code)] != expected(code);
        EXPECT_EQ(wrong, 0);
    }
    // A separator in a text of the last part: the table is read row by row, and the same.
    sql.value(QStringLiteral("UPDATE skladix_goods SET name = 'Товар' || chr(31) || code WHERE code = %1")
                  .arg(Count - 1));
    for (const auto ahead : Reads) {
        const auto state = till(ahead);
        ASSERT_EQ(state->GoodsCount, Count + 1);
        EXPECT_EQ(state->GoodsTable[Count - 1].Name, QStringLiteral("Товар\x1f%1").arg(Count - 1));
        EXPECT_EQ(state->GoodsTable[Count], expected(Count));
    }
}

} // namespace
