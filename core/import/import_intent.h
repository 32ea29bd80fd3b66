#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Import.intent: while an import of goods is stored, what it changes besides the goods file. An
// import replaces Base.db whole, in one rename; the movements it logs are appended to the log just
// before. The intent holds the log's length before and what the new goods file is, so that a start
// after a kill keeps the import when Base.db is the new file, and otherwise cuts the log back.
namespace importintent {

inline const QString FileName = QStringLiteral("Import.intent");

struct Intent
{
    qint64 logLength;     // -1 when there was no log yet
    qint64 goodsSize;     // of the new Base.db
    QByteArray goodsHash; // SHA-256 of the new Base.db
    bool operator==(const Intent&) const = default;
};

QByteArray encode(const Intent& intent);
std::optional<Intent> decode(const QByteArray& bytes);

QByteArray hash(const QByteArray& goods);

bool pending(const QString& dataDir);
bool write(const QString& dataDir, const Intent& intent);
bool remove(const QString& dataDir);

// Whether Base.db is the import's new file: the import took effect.
bool done(const QString& dataDir, const Intent& intent);
// The log cut back to its length before, then the intent removed; false when either failed.
bool takeBack(const QString& dataDir, const Intent& intent);

// At start-up: an import that took effect loses its intent, any other is taken back. The text of
// what could not be done, or nothing.
std::optional<QString> settle(const QString& dataDir);

} // namespace importintent
