// A store on the server reached by a connection string in URI form.

#include "scratch_database.h"
#include "server/server_storage.h"

TEST(ServerUriTest, AStoreConnectsByUri)
{
    if (!serverGiven())
        GTEST_SKIP() << "no server: PGHOST, PGPORT, PGUSER and PGPASSWORD are not set";
    const ScratchDatabase database;
    // The host, port and user from the environment; the database and a parameter from the URI.
    ServerStorage store(QStringLiteral("postgresql:///") + database.name() +
                        QStringLiteral("?application_name=till%201"));
    EXPECT_EQ(store.schemaVersion(), ServerStorage::SchemaVersion);
    TestSql sql(database.name());
    EXPECT_EQ(sql.value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                                       "'till 1' AND datname = '%1'")
                            .arg(database.name()))
                  .toInt(),
              1);
}
