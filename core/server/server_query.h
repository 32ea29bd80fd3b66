#pragma once

#include "store/error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Statements on the server, each failure passed on with the server's own words.
namespace serverdb {

// Opens the connection when it is closed: at the start, and at the next command after the connection
// was lost. Throws SkladixError with the server's words when it cannot.
void open(const QSqlDatabase& db);

// Runs one statement with its values in the places of the "?"s; throws SkladixError when it fails.
// A failure that lost the connection closes it, for the next command to open it again.
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The same, with the whole result fetched at once: for a read of many rows, which the driver
// otherwise fetches one by one at a cost of its own for each.
QSqlQuery runWhole(const QSqlDatabase& db, const QString& sql);

// The one value of a statement that yields a single row.
QVariant single(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// A transaction that is rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = true;
};

} // namespace serverdb
