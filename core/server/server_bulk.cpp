#include "server/server_bulk.h"

#include "server/server_query.h"

#include <QStringList>

namespace serverbulk {

namespace {

// A statement takes at most 65535 values; far fewer keep each statement's text small.
constexpr qsizetype ValuesPerStatement = 12000;

} // namespace

void insert(const QSqlDatabase& db, const QString& table, const QString& columns, int width, qsizetype count,
            const std::function<QVariantList(qsizetype)>& row)
{
    const qsizetype perStatement = qMax<qsizetype>(1, ValuesPerStatement / width);
    const QString places = u'(' + QStringList(width, QStringLiteral("?")).join(u',') + u')';
    for (qsizetype first = 0; first < count; first += perStatement) {
        const qsizetype rows = qMin(perStatement, count - first);
        QVariantList values;
        values.reserve(rows * width);
        for (qsizetype r = first; r < first + rows; ++r)
            values += row(r);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns) +
                            QStringList(rows, places).join(u',');
        serverdb::run(db, sql, values);
    }
}

} // namespace serverbulk
