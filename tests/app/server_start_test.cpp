// The program started over a shop server named in the data folder's settings: nothing of the folder's
// own files is read or written, and a setting or a server that does not serve ends the start at once.

#include "core/server/scratch_database.h"
#include "server/server_storage.h"
#include "support/app_test.h"

#include <QDir>
#include <QDirIterator>
#include <map>

namespace {

const QString NoLink = QStringLiteral("Нет связи с сервером базы данных: ");

class ServerStartTest : public AppTest
{
protected:
    void setConnection(const QString& connection)
    {
        writeFile(QStringLiteral("settings.ini"),
                  "[Main]\r\ncurrency=$\r\n[Server]\r\nconnection=" + connection.toUtf8() + "\r\n");
    }

    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> entries;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = QDir(dir.path()).relativeFilePath(it.next());
            entries[entry] = QFileInfo(path(entry)).isFile() ? readFile(entry) : QByteArray("folder");
        }
        return entries;
    }

    // A shop's files as a till over the files left them, with what its start-up would put right.
    void writeFileShop()
    {
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"))});
        writeTree({{0, QStringLiteral("Молоко")}});
        writeFile(QStringLiteral("Sale.db"), "");
        writeFile(QStringLiteral("Sale.intent"), "left by a till killed in a sale");
    }
};

} // namespace

TEST_F(ServerStartTest, ASettingOrServerThatDoesNotServeEndsTheStartWritingNothing)
{
    const struct
    {
        const char* name;
        const char* connection;
        const char* message; // the whole text, or its start when it ends with the server's words
        bool serversWords;
    } cases[] = {
        {"password", "host=db.shop password=secret",
         "В файле settings.ini строка подключения к серверу (раздел Server, ключ connection) содержит "
         "пароль. "
         "Пароль не хранится в настройках: удалите его из строки и запишите в файл паролей ~/.pgpass или в "
         "файл, названный переменной PGPASSFILE",
         false},
        {"unreadable uri", "postgresql://[::1/shop",
         "В файле settings.ini строка подключения к серверу (раздел Server, ключ connection) записана "
         "неверно: "
         "адрес IPv6 без закрывающей скобки «]»",
         false},
        {"no server", "host=127.0.0.1 port=1 dbname=shop", "Нет связи с сервером базы данных: ", true},
        {"no server by uri", "postgresql://127.0.0.1:1/shop", "Нет связи с сервером базы данных: ", true},
    };
    writeFileShop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setConnection(QString::fromUtf8(c.connection));
        const auto before = snapshot();
        ui.clearShown();
        EXPECT_FALSE(start());
        const QStringList messages = ui.messages();
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        if (c.serversWords) {
            EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message))) << messages[0].toStdString();
            // The server's own words follow, naming what failed.
            EXPECT_GT(messages[0].size(), NoLink.size() + 10) << messages[0].toStdString();
        } else {
            EXPECT_EQ(messages[0], QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(ui.shown().size() == 1);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ServerStartTest, AStartOverTheServerLeavesTheFolderFilesAlone)
{
    if (!serverGiven())
        GTEST_SKIP() << "no server: PGHOST, PGPORT, PGUSER and PGPASSWORD are not set";
    const ScratchDatabase database;
    writeFileShop();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Back_UP/21.12.2024_090000"))));
    writeFile(QStringLiteral("Back_UP/21.12.2024_090000/backup.incomplete"), "");
    writeFile(QStringLiteral("Back_UP/21.12.2024_090000/Base.db"), "half");
    setConnection(database.connection());
    auto before = snapshot();
    ui.answer(false); // not loaded: the server's empty shop is used
    ASSERT_TRUE(start());
    EXPECT_FALSE(ui.messages().join(u'|').contains(QStringLiteral("Создана новая база")));
    // The goods come from the server, which has none; the folder's goods are not read.
    EXPECT_EQ(state->GoodsCount, 1);
    EXPECT_EQ(state->Currency, QStringLiteral("$"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Skladix.lock"))));
    // A backup cut off part-way goes, as over the files; the folder's shop stays as it was.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Back_UP/21.12.2024_090000"))));
    auto after = snapshot();
    for (auto* entries : {&before, &after})
        for (auto it = entries->begin(); it != entries->end();)
            it =
                it->first.startsWith(QStringLiteral("Back_UP")) || it->first == QStringLiteral("Skladix.lock")
                    ? entries->erase(it)
                    : std::next(it);
    EXPECT_EQ(after, before);
    EXPECT_EQ(TestSql(database.name()).value(QStringLiteral("SELECT count(*) FROM skladix_goods")).toInt(),
              0);
}

TEST_F(ServerStartTest, AnEmptySettingIsTheFiles)
{
    for (const char* connection : {"", "   "}) {
        SCOPED_TRACE(connection);
        writeGoods({goods(QString(), QStringLiteral("Кефир"))});
        writeTree({{0, QStringLiteral("Молоко")}});
        setConnection(QString::fromUtf8(connection));
        ui.clearShown();
        ASSERT_TRUE(start());
        EXPECT_TRUE(ui.shown().empty());
        EXPECT_EQ(state->GoodsCount, 2);
    }
}

// A large shop on the server whose goods all have a category: the window shows while they are read,
// and their first use waits for them. One item of no category, which the first list would show, and
// the goods are read before the window.
TEST_F(ServerStartTest, ALargeShopShowsItsWindowWhileItsGoodsAreRead)
{
    if (!serverGiven())
        GTEST_SKIP() << "no server: PGHOST, PGPORT, PGUSER and PGPASSWORD are not set";
    constexpr int Count = 10000;
    for (const bool uncategorised : {false, true}) {
        SCOPED_TRACE(uncategorised);
        const ScratchDatabase database;
        {
            ServerStorage schema(database.connection());
            ASSERT_TRUE(schema.saveTree({{0, QStringLiteral("Молоко")}, {0, QStringLiteral("Хлеб")}}));
        }
        TestSql sql(database.name());
        sql.value(QStringLiteral("INSERT INTO skladix_goods SELECT g, CASE WHEN g % 2 = 0 THEN 'Молоко' "
                                 "ELSE 'Хлеб' END, 'Товар ' || g, '1', '', '10', '', '', '', g::text, '', %1 "
                                 "FROM generate_series(1, %2) g")
                      .arg(Count + 1)
                      .arg(Count));
        if (uncategorised)
            sql.value(QStringLiteral("UPDATE skladix_goods SET category = '' WHERE code = 7"));
        setConnection(database.connection());
        ASSERT_TRUE(start());
        EXPECT_EQ(state->goodsRead.pending(), !uncategorised);
        EXPECT_EQ(goodsColumn(1), uncategorised ? QStringList{"Товар 7"} : QStringList{QString()});
        chooseCategory(QStringLiteral("Молоко"));
        EXPECT_FALSE(state->goodsRead.pending());
        EXPECT_EQ(goodsColumn(0).size(), Count / 2);
        EXPECT_EQ(state->GoodsCount, Count + 1);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
        stop();
    }
}
