#pragma once

#include "store/storage.h"

#include <QSqlDatabase>
#include <QString>

// The word that one till's change sends the others through the server (LISTEN/NOTIFY).
namespace servernotify {

inline const QString Channel = QStringLiteral("skladix_changes");

// Tells the other tills what the change holds. Inside a transaction it reaches them when it commits,
// and not at all when it is rolled back; so every writing transaction calls it before its commit.
// Throws SkladixError as any statement does.
void announce(const QSqlDatabase& db, const Storage::Change& change);

// The change as the word carries it, and back. Too many goods to name become "any goods item".
QString payload(const Storage::Change& change);
Storage::Change change(const QString& payload);

} // namespace servernotify
