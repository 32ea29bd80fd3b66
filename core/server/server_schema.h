#pragma once

#include <QSqlDatabase>
#include <QString>

// The tables of the store on the server, made on first use and versioned.
namespace serverschema {

constexpr int Version = 1;

// The columns of skladix_goods that hold an item's texts, in the order of the goods record's fields.
extern const QString GoodsColumns;
// Those of skladix_journal, in the order of the journal record's fields.
extern const QString JournalColumns;
extern const QString MovementColumns;
// Those of skladix_receivings, in the order of the receiving line's fields.
extern const QString ReceivingColumns;

// Makes the tables where the database has none; several tills starting at once make them once.
// Throws SkladixError when it cannot, or when they are of a version this program does not know.
void make(const QSqlDatabase& db);

// Held to the end of the transaction by whatever makes or replaces the tables whole.
void lock(const QSqlDatabase& db);

// The version the database records.
int version(const QSqlDatabase& db);

} // namespace serverschema
