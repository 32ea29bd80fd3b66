#include "server/server_query.h"

namespace serverdb {

SkladixError failure(const QSqlError& error)
{
    QString words = error.databaseText().trimmed();
    if (words.isEmpty())
        words = error.text().trimmed();
    return SkladixError(QStringLiteral("Ошибка сервера базы данных: ") + words);
}

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else if (query.prepare(sql)) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    if (!done)
        throw failure(query.lastError());
    return query;
}

QVariant single(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = run(db, sql, values);
    if (!query.next())
        throw SkladixError(QStringLiteral("Ошибка сервера базы данных: нет ответа на запрос"));
    return query.value(0);
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw failure(m_db.lastError());
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw failure(m_db.lastError());
    m_open = false;
}

} // namespace serverdb
