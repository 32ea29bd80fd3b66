#pragma once

#include <QString>
#include <optional>

// Sale.intent: while one receipt line is being sold, what the sale changes in Base.db and Sale.db.
// It is on disk before the first of the two files changes and removed after the last, so that a sale
// cut off by a kill or a failure is finished or taken back as a whole.
namespace saleintent {

inline const QString FileName = QStringLiteral("Sale.intent");

struct Intent
{
    qint32 code;
    QString stockBefore;
    QString stockAfter;
    qint64 journalLength;     // -1 when there was no journal yet
    qint32 storedCountBefore; // of the item's record in Base.db, which the stock's rewrite changes too
    qint64 logLength = -2;    // of Move.db: -1 when there was none, -2 for an intent of a program without it
    bool operator==(const Intent&) const = default;
};

QByteArray encode(const Intent& intent);
std::optional<Intent> decode(const QByteArray& bytes);

bool pending(const QString& dataDir);
bool write(const QString& dataDir, const Intent& intent);
bool remove(const QString& dataDir);

// The files back as they were before the line: the journal to its former length, then the movement
// log, the item's record in Base.db to the stock and the stored count before; then the intent goes. False
// when a file could not be put back, and the intent stays for the next start.
bool takeBack(const QString& dataDir, const Intent& intent);

// At start-up: a line whose journal record is whole in Sale.db was sold (its stock was written before
// the record), so only the intent goes; any other line is taken back. The text of what could not be
// done, or nothing.
std::optional<QString> settle(const QString& dataDir);

// Removes an intent whose line was sold; false when there is another one, which only a start-up settles.
bool clearSold(const QString& dataDir);

} // namespace saleintent
