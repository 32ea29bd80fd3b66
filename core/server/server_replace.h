#pragma once

#include "server/shop_data.h"

#include <QSqlDatabase>

// The shop on the server as a whole: read out in the files' forms, or replaced in one transaction.
namespace serverreplace {

// Everything stored, as of one moment. Throws SkladixError when it cannot be read.
ShopData read(const QSqlDatabase& db);

// Replaces these parts of the stored shop by the shop's, each table whole, in one transaction: all
// or nothing. Held under the lock that making the tables takes. Throws SkladixError, with the stored
// shop as before, when it cannot.
// With intoEmpty, a stored shop that is not empty once the tables are locked is kept, and the
// replacement refused: of two tills loading their folders at once, one loads.
void replace(const QSqlDatabase& db, const ShopData& shop, unsigned parts = ShopData::All,
             bool intoEmpty = false);

inline const QString NotEmpty = QStringLiteral("база данных на сервере не пуста");

// No goods, no journal and no tree stored: a shop that nothing has been put in yet.
bool isEmpty(const QSqlDatabase& db);

} // namespace serverreplace
