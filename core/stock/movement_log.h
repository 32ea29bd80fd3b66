#pragma once

#include "store/movement.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// Move.db: the movement log, one 128-byte record per change of an item's stock, in the order made.
// Each field is a length byte, the Windows-1251 characters and filler up to its width.
namespace movementlog {

inline const QString FileName = QStringLiteral("Move.db");
constexpr int RecordSize = 128;

QByteArray encodeRecord(const Movement& movement);
Movement decodeRecord(const char* record);
QByteArray encode(const std::vector<Movement>& movements);
std::vector<Movement> decodeAll(const QByteArray& records);

// How many characters each field keeps.
int chars(QString Movement::*field);

QString path(const QString& dataDir);

} // namespace movementlog
