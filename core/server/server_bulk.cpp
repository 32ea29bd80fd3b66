#include "server/server_bulk.h"

#include "server/server_query.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QStringList>

namespace serverbulk {

namespace {

// Rows go in statements of about this many values: few enough round trips, texts of a few megabytes.
constexpr qsizetype ValuesPerStatement = 12000;

// A value as a literal of the statement, escaped by the driver: a statement of this size is sent
// faster as one text than as that many bound values.
QString literal(const QSqlDriver& driver, const QVariant& value)
{
    QSqlField field(QString(), value.metaType());
    field.setValue(value);
    return driver.formatValue(field);
}

} // namespace

void insert(const QSqlDatabase& db, const QString& table, const QString& columns, int width, qsizetype count,
            const std::function<QVariantList(qsizetype)>& row)
{
    serverdb::open(db);
    const QSqlDriver& driver = *db.driver();
    const qsizetype perStatement = qMax<qsizetype>(1, ValuesPerStatement / width);
    for (qsizetype first = 0; first < count; first += perStatement) {
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns);
        for (qsizetype r = first; r < qMin(count, first + perStatement); ++r) {
            sql += r == first ? QStringLiteral("(") : QStringLiteral(",(");
            const QVariantList values = row(r);
            for (qsizetype v = 0; v < values.size(); ++v) {
                if (v > 0)
                    sql += u',';
                sql += literal(driver, values[v]);
            }
            sql += u')';
        }
        serverdb::run(db, sql);
    }
}

} // namespace serverbulk
