#pragma once

// A database of a test's own on the server the test command starts (pg_virtualenv sets PGHOST, PGPORT,
// PGUSER and PGPASSWORD), and statements of the test itself; without that server the tests that need
// one are skipped.

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>

inline bool serverGiven()
{
    for (const char* name : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD"})
        if (qEnvironmentVariableIsEmpty(name))
            return false;
    return true;
}

// Statements of a test itself, over a connection of its own.
class TestSql
{
public:
    explicit TestSql(const QString& database)
        : m_name(QStringLiteral("skladix-fixture-%1").arg(quintptr(this))),
          m_db(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name))
    {
        m_db.setConnectOptions(QStringLiteral("dbname=") + database);
        if (!m_db.open())
            ADD_FAILURE() << m_db.lastError().text().toStdString();
    }
    ~TestSql()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    TestSql(const TestSql&) = delete;
    TestSql& operator=(const TestSql&) = delete;

    QVariant value(const QString& sql)
    {
        QSqlQuery query(m_db);
        if (!query.exec(sql))
            ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// An empty database made for one test and dropped after it.
class ScratchDatabase
{
public:
    ScratchDatabase()
    {
        static int made = 0;
        m_name = QStringLiteral("skladix_scratch_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        TestSql(QStringLiteral("postgres")).value(QStringLiteral("CREATE DATABASE ") + m_name);
    }
    ~ScratchDatabase()
    {
        TestSql(QStringLiteral("postgres"))
            .value(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_name));
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const QString& name() const { return m_name; }
    // The server and the user come from the environment, as libpq reads them.
    QString connection() const { return QStringLiteral("dbname=") + m_name; }

private:
    QString m_name;
};
