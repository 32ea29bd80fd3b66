#pragma once

#include "scratch_database.h"
#include "server/server_storage.h"
#include "store/app_state.h"
#include "support/data_folder_test.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

// A database of its own on the server the environment names (pg_virtualenv sets PGHOST, PGPORT,
// PGUSER and PGPASSWORD); without one the test is skipped.
class ServerDatabaseTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        if (!serverGiven())
            GTEST_SKIP() << "no server: PGHOST, PGPORT, PGUSER and PGPASSWORD are not set";
        static int made = 0;
        database =
            QStringLiteral("skladix_fixture_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        TestSql(QStringLiteral("postgres")).value(QStringLiteral("CREATE DATABASE ") + database);
    }
    void TearDown() override
    {
        if (!database.isEmpty())
            TestSql(QStringLiteral("postgres"))
                .value(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    }

    // The server and the user come from the environment, as libpq reads them.
    QString connection() const { return QStringLiteral("dbname=") + database; }
    std::unique_ptr<ServerStorage> server() const { return std::make_unique<ServerStorage>(connection()); }

    // A till: a program state over the server, its goods read; with GoodsAhead::Read as a start-up
    // reads them.
    std::unique_ptr<AppState> till(ServerStorage::GoodsAhead ahead = ServerStorage::GoodsAhead::No) const
    {
        auto state =
            std::make_unique<AppState>(dir.path(), std::make_unique<ServerStorage>(connection(), ahead));
        EXPECT_TRUE(state->storage().loadGoods(*state));
        return state;
    }

    static void add(AppState& state, GoodsItem item)
    {
        item.Code = QString::number(state.GoodsCount);
        state.GoodsTable.push_back(item);
        ++state.GoodsCount;
        ASSERT_TRUE(state.storage().appendGoods(state));
    }

    QString database;
};
