#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

// Many rows into a table at once, as few statements as the server takes.
namespace serverbulk {

// Inserts rows 0 .. count - 1 into the columns (a list as in an INSERT, `width` of them), each row's
// values given by `row`. Throws SkladixError when a statement fails; a transaction around it then
// holds none of them.
void insert(const QSqlDatabase& db, const QString& table, const QString& columns, int width, qsizetype count,
            const std::function<QVariantList(qsizetype)>& row);

} // namespace serverbulk
