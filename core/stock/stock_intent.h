#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// Stock.intent: while one document (a receiving, a return, an edit of the stock) changes the stock,
// what it changes: the goods records as they were, and the lengths of the files it appends to. It
// is on disk before the first file changes and removed after the last. The movement log is written
// last, so the document took effect exactly when all its movements are whole in the log; a start
// after a kill removes the intent then, and otherwise puts every file back.
namespace stockintent {

inline const QString FileName = QStringLiteral("Stock.intent");
// A length that stands for a file the document does not append to.
constexpr qint64 Untouched = -2;

struct GoodsBefore
{
    qint32 code;
    QByteArray record; // the item's Base.db record before; empty when the file held none
    bool operator==(const GoodsBefore&) const = default;
};

struct Intent
{
    qint64 logLength;  // -1 when there was no log yet
    qint32 logRecords; // the movements the document appends
    qint64 journalLength = Untouched;
    qint64 receivingLength = Untouched;
    std::vector<GoodsBefore> goods;
    bool operator==(const Intent&) const = default;
};

QByteArray encode(const Intent& intent);
std::optional<Intent> decode(const QByteArray& bytes);

bool pending(const QString& dataDir);
bool write(const QString& dataDir, const Intent& intent);
bool remove(const QString& dataDir);

// Whether the document's movements are all whole in the log: it took effect.
bool done(const QString& dataDir, const Intent& intent);

// Every file back as before the document, the log first; then the intent goes. False when a file
// could not be put back, and the intent stays for the next start.
bool takeBack(const QString& dataDir, const Intent& intent);

// At start-up: a document that took effect loses its intent, any other is taken back. The text of
// what could not be done, or nothing.
std::optional<QString> settle(const QString& dataDir);

} // namespace stockintent
