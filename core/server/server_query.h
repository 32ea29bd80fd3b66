#pragma once

#include "store/error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Statements on the server, each failure passed on with the server's own words.
namespace serverdb {

SkladixError failure(const QSqlError& error);

// Runs one statement with its values in the places of the "?"s; throws SkladixError when it fails.
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The one value of a statement that yields a single row.
QVariant single(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// A transaction that is rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = true;
};

} // namespace serverdb
