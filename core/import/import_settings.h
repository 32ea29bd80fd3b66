#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The choices of the goods import that the next import starts from: which column of the file feeds
// each goods field, how rows find their goods, whether the first row names the columns, and the
// category of new goods. Kept in section "Import" of settings.ini.
namespace importsettings {

// The goods fields a column can feed; Code and Barcode only find the item to update.
enum Field {
    Code,
    Barcode,
    Name,
    Showcase,
    Qty,
    Supplier,
    MinStock,
    PurchasePrice,
    WholesalePrice,
    RetailPrice
};
constexpr int FieldCount = RetailPrice + 1;

// The field's label as the goods entry shows it.
QString label(Field field);

enum class Match { ByCode, ByBarcode };

struct Settings
{
    std::array<int, FieldCount> columns{}; // the column of each field, from 1; 0 for none
    Match match = Match::ByCode;
    bool header = true;
    QString category;
    bool operator==(const Settings&) const = default;
};

// The columns a file's header row names, for a first import: each field takes the first column whose
// name says it ("Наименование", "Цена закупки", "Мин. остаток", ...); 0 for a field none names.
std::array<int, FieldCount> columnsNamed(const QStringList& headers);

inline const QString Section = QStringLiteral("Import");

// What settings.ini holds; the defaults where it holds nothing.
Settings read(const QString& dataDir);
// Sets them in settings.ini, every other line kept, replacing the file atomically. False when the
// file cannot be written or was not read whole.
bool write(const QString& dataDir, const Settings& settings);

} // namespace importsettings
