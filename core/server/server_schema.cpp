#include "server/server_schema.h"

#include "server/server_query.h"
#include "store/error.h"

namespace serverschema {

const QString GoodsColumns = QStringLiteral("category, name, qty, showcase, retail_price, wholesale_price, "
                                            "purchase_price, supplier, code_text, min_stock");
const QString JournalColumns =
    QStringLiteral("sale_date, category, name, qty, price, sum, code, purchase_price");
const QString MovementColumns = QStringLiteral("date, time, kind, code, change, stock_before, stock_after, "
                                               "price, document, reason");
const QString ReceivingColumns = QStringLiteral("number, date, time, supplier, supplier_document, "
                                                "supplier_date, code, name, qty, price");

namespace {

// Every text column is as its record in the files holds it, so that the files written from the
// server are those the file program writes. A journal record's and a movement's position is its
// identity, as in the files.
const char* const Tables[] = {
    "CREATE TABLE skladix_schema (version integer NOT NULL)",
    // One row: the receipt last numbered, and whether a category tree has been saved.
    "CREATE TABLE skladix_state (last_receipt bigint NOT NULL, tree_stored boolean NOT NULL)",
    "CREATE TABLE skladix_goods (code integer PRIMARY KEY CHECK (code >= 1), category text NOT NULL, "
    "name text NOT NULL, qty text NOT NULL, showcase text NOT NULL, retail_price text NOT NULL, "
    "wholesale_price text NOT NULL, purchase_price text NOT NULL, supplier text NOT NULL, "
    "code_text text NOT NULL, min_stock text NOT NULL, stored_count integer NOT NULL)",
    // Goods of no category, which a start asks about before its window shows.
    "CREATE INDEX skladix_goods_uncategorised ON skladix_goods (code) WHERE category = ''",
    "CREATE TABLE skladix_tree (position integer PRIMARY KEY CHECK (position >= 0), "
    "depth integer NOT NULL CHECK (depth >= 0), text text NOT NULL)",
    "CREATE TABLE skladix_journal (position integer PRIMARY KEY CHECK (position >= 0), "
    "sale_date text NOT NULL, category text NOT NULL, name text NOT NULL, qty text NOT NULL, "
    "price text NOT NULL, sum text NOT NULL, code text NOT NULL, purchase_price text NOT NULL)",
    "CREATE TABLE skladix_movements (position bigint PRIMARY KEY CHECK (position >= 0), "
    "date text NOT NULL, time text NOT NULL, kind text NOT NULL, code text NOT NULL, "
    "change text NOT NULL, stock_before text NOT NULL, stock_after text NOT NULL, price text NOT NULL, "
    "document text NOT NULL, reason text NOT NULL)",
    // A barcode belongs to one item; the position keeps the order of attaching.
    "CREATE TABLE skladix_barcodes (barcode text PRIMARY KEY, code integer NOT NULL, "
    "position bigserial NOT NULL UNIQUE)",
    // The lines of the posted receiving documents in order, as Income.db's records.
    "CREATE TABLE skladix_receivings (position bigint PRIMARY KEY CHECK (position >= 0), "
    "number text NOT NULL, date text NOT NULL, time text NOT NULL, supplier text NOT NULL, "
    "supplier_document text NOT NULL, supplier_date text NOT NULL, code text NOT NULL, "
    "name text NOT NULL, qty text NOT NULL, price text NOT NULL)",
    "INSERT INTO skladix_state VALUES (0, false)",
};

// Held while the tables are looked for and made: "SKLD".
constexpr qint64 SchemaLock = 0x534b4c44;

} // namespace

void lock(const QSqlDatabase& db)
{
    serverdb::run(db, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {SchemaLock});
}

void make(const QSqlDatabase& db)
{
    serverdb::Transaction transaction(db);
    lock(db);
    if (!serverdb::single(db, QStringLiteral("SELECT to_regclass('skladix_schema') IS NOT NULL")).toBool()) {
        for (const char* sql : Tables)
            serverdb::run(db, QString::fromLatin1(sql));
        serverdb::run(db, QStringLiteral("INSERT INTO skladix_schema VALUES (?)"), {Version});
    }
    const int found = version(db);
    if (found != Version)
        throw SkladixError(
            QStringLiteral("База данных на сервере имеет версию %1, а эта программа работает с "
                           "версией %2. Установите программу той же версии")
                .arg(found)
                .arg(Version));
    transaction.commit();
}

int version(const QSqlDatabase& db)
{
    return serverdb::single(db, QStringLiteral("SELECT version FROM skladix_schema")).toInt();
}

} // namespace serverschema
