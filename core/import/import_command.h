#pragma once

#include "import/import_plan.h"

#include <QDateTime>
#include <QString>

struct AppState;

namespace goodsimport {

struct Imported
{
    size_t updated = 0;
    size_t added = 0;
};

// Stores a plan that refuses no row, as one unit: the updated goods changed, the new ones added in
// this category under the next codes, and every change of stock logged as an edit made at `when`
// (a new item's stock as a change from 0). A receiving is left for goods that come with a document
// of their own. Throws SkladixError when the store fails, with the table as it was.
Imported apply(AppState& state, const Plan& plan, const QString& category, const QDateTime& when);

// The reason logged with the import's movements.
inline const QString MovementReason = QStringLiteral("импорт товаров");

} // namespace goodsimport
