#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// One sold receipt line as the journal keeps it.
struct SaleRecord
{
    QString SaleDate; // DD.MM.YYYY, or the strike-out mark
    QString Category;
    QString Name;
    QString Qty;
    QString Price;
    QString Sum;
    QString Code;
    QString PurchasePrice;

    bool operator==(const SaleRecord&) const = default;
};

// Sale.db: 97-byte records in the order of selling; a record's position is its identity.
namespace salesjournal {

constexpr int RecordSize = 97;
inline const QString FileName = QStringLiteral("Sale.db");

// Width of each field in bytes, in record order: one length byte plus the longest text.
constexpr int SaleDateWidth = 11, CategoryWidth = 21, NameWidth = 31, QtyWidth = 6, PriceWidth = 7,
              SumWidth = 7, CodeWidth = 7, PurchasePriceWidth = 7;

QByteArray encodeRecord(const SaleRecord& record);
SaleRecord decodeRecord(const char* record);

// "_" in front of the date marks a struck-out sale.
QString strikeOutMark(const QString& saleDate);
bool isStruckOut(const QString& saleDate);

// Appends a record after the last whole one, creating the journal when missing. Throws on failure.
void AppendSale(const QString& dataDir, const SaleRecord& record);

// Every whole record of the journal, as stored. Nothing when the file is missing or unreadable.
std::optional<QByteArray> readRecords(const QString& dataDir);

struct PositionedSale
{
    qint32 position;
    SaleRecord record;
};
std::optional<std::vector<PositionedSale>> ReadSales(const QString& dataDir);

// Rewrites the record at a position in place; never creates or lengthens the file. Throws on failure.
void regsale(const QString& dataDir, qint32 position, const SaleRecord& record);

} // namespace salesjournal
