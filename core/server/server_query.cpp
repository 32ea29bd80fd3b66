#include "server/server_query.h"

namespace serverdb {

namespace {

QString wordsOf(const QSqlError& error)
{
    const QString words = error.databaseText().trimmed();
    return words.isEmpty() ? error.text().trimmed() : words;
}

// The driver gives the SQLSTATE: none when libpq lost the server itself, class 08 for a connection
// failure, 57P for a server shut down or the session ended by the administrator.
bool connectionLost(const QSqlError& error)
{
    const QString state = error.nativeErrorCode();
    return state.isEmpty() || state.startsWith(QStringLiteral("08")) ||
           state.startsWith(QStringLiteral("57P"));
}

SkladixError noLink(const QSqlError& error)
{
    return SkladixError(QStringLiteral("Нет связи с сервером базы данных: ") + wordsOf(error));
}

SkladixError failure(const QSqlError& error)
{
    return SkladixError(QStringLiteral("Ошибка сервера базы данных: ") + wordsOf(error));
}

// The error of a failed call. A connection it lost is closed, so that the next command opens a new
// one even where the driver has not seen the loss yet.
SkladixError failed(const QSqlDatabase& db, const QSqlError& error)
{
    if (!connectionLost(error))
        return failure(error);
    QSqlDatabase(db).close();
    return noLink(error);
}

} // namespace

void open(const QSqlDatabase& db)
{
    QSqlDatabase link = db;
    if (!link.isOpen() && !link.open())
        throw noLink(link.lastError());
}

namespace {

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values, bool forwardOnly)
{
    open(db);
    QSqlQuery query(db);
    query.setForwardOnly(forwardOnly);
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else if (query.prepare(sql)) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    if (!done) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        throw failed(db, error);
    }
    return query;
}

} // namespace

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    return exec(db, sql, values, true);
}

QSqlQuery runWhole(const QSqlDatabase& db, const QString& sql)
{
    return exec(db, sql, {}, false);
}

QVariant single(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = run(db, sql, values);
    if (!query.next())
        throw SkladixError(QStringLiteral("Ошибка сервера базы данных: нет ответа на запрос"));
    return query.value(0);
}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    open(m_db);
    if (!m_db.transaction())
        throw failed(m_db, m_db.lastError());
}

Transaction::~Transaction()
{
    if (m_open && m_db.isOpen())
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw failed(m_db, m_db.lastError());
    m_open = false;
}

} // namespace serverdb
