// The server's connection string in settings.ini.

#include "settings/server_setting.h"
#include "store/error.h"

#include <gtest/gtest.h>

TEST(ServerSettingTest, ConnectionStringOrTheFiles)
{
    const struct
    {
        QByteArray ini;
        QString connection;
    } cases[] = {
        {"", ""},
        {"[Main]\r\ncurrency=$\r\n", ""},
        {"[Server]\r\nconnection=\r\n", ""},
        {"[Server]\r\nconnection=host=shop port=5432 dbname=skladix user=till1\r\n",
         "host=shop port=5432 dbname=skladix user=till1"},
        {"[server]\r\nCONNECTION = host=shop ; the shop's server\r\n", "host=shop"},
        // Another section's key is not the server's.
        {"[Main]\r\nconnection=host=shop\r\n", ""},
        // A word that only ends in the keyword is another keyword.
        {"[Server]\r\nconnection=host=shop xpassword=1\r\n", "host=shop xpassword=1"},
        {"[Server]\r\nconnection=postgresql://till1@shop/skladix\r\n", "postgresql://till1@shop/skladix"},
        {"[Server]\r\nconnection=host=shop passfile=/etc/skladix.pgpass\r\n",
         "host=shop passfile=/etc/skladix.pgpass"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serversetting::connection(c.ini), c.connection) << c.ini.constData();
}

TEST(ServerSettingTest, PasswordInTheConnectionStringIsRefused)
{
    const QByteArray cases[] = {
        "[Server]\r\nconnection=host=shop password=secret\r\n",
        "[Server]\r\nconnection=password=secret host=shop\r\n",
        "[Server]\r\nconnection=host=shop PASSWORD = secret\r\n",
        "[Server]\r\nconnection=postgresql://till1:secret@shop/skladix\r\n",
        "[Server]\r\nconnection=postgresql://shop/skladix?user=till1&password=secret\r\n",
    };
    for (const QByteArray& ini : cases) {
        try {
            serversetting::connection(ini);
            ADD_FAILURE() << "accepted: " << ini.constData();
        } catch (const SkladixError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("содержит пароль"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("~/.pgpass"))) << e.what();
        }
    }
}
