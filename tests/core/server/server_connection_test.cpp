// Connection strings in URI form, written out in keywords for the PostgreSQL driver.

#include "server/server_connection.h"
#include "store/error.h"

#include <gtest/gtest.h>

namespace {

// Runs serverconnection::keywordForm over two tables: URIs with the keyword string expected for
// each, and malformed URIs with the fault expected for each. Accepted rows compare the whole
// string, so the order of the keywords and their quoting count as much as the values. Refused rows
// must throw a SkladixError whose text is this prefix followed by the row's own fault.
const QString Wrong = QStringLiteral("В файле settings.ini строка подключения к серверу (раздел Server, ключ "
                                     "connection) записана неверно: ");

} // namespace

TEST(ServerConnectionTest, UrisAreWrittenInKeywords)
{
    const struct
    {
        const char* given;
        // Ports line up with hosts by position: "a.shop:5433,b.shop" gives "port=5433,", where the
        // empty entry after the comma belongs to b.shop. Percent sequences are decoded first; a
        // value that then holds a space, quote or backslash is quoted, as "my%20shop" becomes 'my
        // shop'.
        const char* keywords;
    } cases[] = {
        // Keywords go on untouched, whatever they hold.
        {"host=db.shop port=5433 dbname=shop user=till", "host=db.shop port=5433 dbname=shop user=till"},
        {"dbname='my shop'", "dbname='my shop'"},
        {"", ""},
        {"postgresql://", ""},
        {"postgres://db.shop", "host=db.shop"},
        {"postgresql://till@db.shop:5433/shop?sslmode=require",
         "user=till host=db.shop port=5433 dbname=shop sslmode=require"},
        {"POSTGRESQL://db.shop/shop", "host=db.shop dbname=shop"},
        {"postgresql:///shop", "dbname=shop"},
        {"postgresql://:5433", "port=5433"},
        {"postgresql://[::1]:5433/shop", "host=::1 port=5433 dbname=shop"},
        {"postgresql://[2001:db8::7]/shop", "host=2001:db8::7 dbname=shop"},
        {"postgresql://%2Fvar%2Frun%2Fpostgresql/shop", "host=/var/run/postgresql dbname=shop"},
        {"postgresql://db.shop/my%20shop", "host=db.shop dbname='my shop'"},
        {"postgresql://%D0%BA%D0%B0%D1%81%D1%81%D0%B0@db.shop/", "user=касса host=db.shop"},
        {"postgresql://o%27neil@db.shop/a%5Cb", "user='o\\'neil' host=db.shop dbname='a\\\\b'"},
        {"postgresql://db.shop/shop?connect_timeout=5&application_name=till%201",
         "host=db.shop dbname=shop connect_timeout=5 application_name='till 1'"},
        {"postgresql://db.shop?sslmode=verify-full&", "host=db.shop sslmode=verify-full"},
        {"postgresql://a.shop:5433,b.shop/shop", "host=a.shop,b.shop port=5433, dbname=shop"},
        {"postgresql://[::1],b.shop:6000", "host=::1,b.shop port=,6000"},
        {"postgresql://db.shop/shop?host=other", "host=db.shop dbname=shop host=other"},
        {"  postgresql://db.shop  ", "host=db.shop"},
    };
    for (const auto& c : cases) {
        // Names the row's input in a failure, since the rows share one expectation.
        SCOPED_TRACE(c.given);
        EXPECT_EQ(serverconnection::keywordForm(QString::fromUtf8(c.given)), QString::fromUtf8(c.keywords));
    }
}

TEST(ServerConnectionTest, UrisThatCannotBeReadAreRefused)
{
    const struct
    {
        const char* given;
        // A broken percent sequence is reported with the whole part it stands in, still undecoded.
        const char* fault;
    } cases[] = {
        {"postgresql://[::1/shop", "адрес IPv6 без закрывающей скобки «]»"},
        {"postgresql://[::1]x/shop", "после адреса IPv6 ожидается «:», «,» или «/»"},
        {"postgresql://db.shop:54x3/shop", "порт «54x3» не является числом"},
        {"postgresql://db.shop/sh%4", "неверная последовательность «%» в «sh%4»"},
        {"postgresql://db.shop/sh%zzop", "неверная последовательность «%» в «sh%zzop»"},
        {"postgresql://db.shop/shop?sslmode", "параметр «sslmode» без значения"},
        {"postgresql://db.shop/shop?=require", "параметр без имени"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        try {
            serverconnection::keywordForm(QString::fromUtf8(c.given));
            // Reached when the URI was accepted; without it such a row would pass unnoticed. The
            // failure is not fatal, so the remaining rows still run.
            ADD_FAILURE() << "not refused";
        } catch (const SkladixError& e) {
            EXPECT_EQ(e.text(), Wrong + QString::fromUtf8(c.fault));
        }
    }
}
