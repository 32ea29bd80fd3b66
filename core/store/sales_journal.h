#pragma once

#include "store/journal_record.h"
#include "store/sale_record.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Sale.db: 97-byte records in the order of selling; a record's position is its identity.
namespace salesjournal {

constexpr int RecordSize = journalrecord::Size;
inline const QString FileName = QStringLiteral("Sale.db");

QByteArray encodeRecord(const SaleRecord& record);
SaleRecord decodeRecord(const char* record);

// "_" in front of the date marks a struck-out sale.
QString strikeOutMark(const QString& saleDate);
bool isStruckOut(const QString& saleDate);

// Appends a record after the last whole one, creating the journal when missing. Throws on failure.
void AppendSale(const QString& dataDir, const SaleRecord& record);

// Every whole record of the journal, as stored. Nothing when the file is missing or unreadable.
std::optional<QByteArray> readRecords(const QString& dataDir);

// Rewrites the record at a position in place; never creates or lengthens the file. Throws on failure.
void regsale(const QString& dataDir, qint32 position, const SaleRecord& record);

} // namespace salesjournal
