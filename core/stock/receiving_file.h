#pragma once

#include "store/movement.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Income.db: the posted receiving documents, one 131-byte record per document line, the lines of a
// document one after another. Fields as in the other data files: a length byte, the Windows-1251
// characters, filler.
namespace receivingfile {

inline const QString FileName = QStringLiteral("Income.db");
constexpr int RecordSize = 131;

QByteArray encodeRecord(const ReceivingLine& line);
ReceivingLine decodeRecord(const char* record);
QByteArray encode(const std::vector<ReceivingLine>& lines);
std::vector<ReceivingLine> decodeAll(const QByteArray& records);

int chars(QString ReceivingLine::*field);

QString path(const QString& dataDir);

} // namespace receivingfile
