/*
 * Keeps the import's choices as text values in the settings file and proposes columns from a
 * header row. read and write go through the same key table, indexed by Field, so what one stores
 * the other finds. Both work on the file's text in memory: read picks values out of it, while
 * write sets them one by one and replaces the file once at the end, so an early return leaves the
 * file as it was.
 */
#include "import/import_settings.h"

#include "settings/settings_file.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/line_reader.h"
#include "store/numbers.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace importsettings {

namespace {

constexpr linereader::Limits Limits{4096, 4096};

struct FieldName
{
    const char* key;
    const char16_t* label;
};
// Entries stand in the order of enum Field, because its values index this table. A shorter list
// would still compile and leave null pointers at the end, so a new field needs its entry here at
// the same position.
constexpr std::array<FieldName, FieldCount> Names{{{"code", u"Код"},
                                                   {"barcode", u"Штрихкод"},
                                                   {"name", u"Найменование"},
                                                   {"showcase", u"Витрина"},
                                                   {"qty", u"Кол-во"},
                                                   {"supplier", u"Поставщик"},
                                                   {"minstock", u"Мин остаток"},
                                                   {"purchase", u"Зак"},
                                                   {"wholesale", u"Опт"},
                                                   {"retail", u"Розн"}}};

const QString MatchKey = QStringLiteral("match");
const QString HeaderKey = QStringLiteral("header");
const QString CategoryKey = QStringLiteral("category");
// These two are values of the match key, not keys themselves, though they are spelled like two of
// the field keys.
const QString ByBarcode = QStringLiteral("barcode");
const QString ByCode = QStringLiteral("code");

} // namespace

std::array<int, FieldCount> columnsNamed(const QStringList& headers)
{
    // In the order tried: a minimum stock's name holds the stock's, a barcode's the code's.
    const std::pair<Field, std::vector<QString>> words[] = {
        {Barcode, {QStringLiteral("штрих"), QStringLiteral("ean"), QStringLiteral("barcode")}},
        {Code, {QStringLiteral("код"), QStringLiteral("code")}},
        {Name,
         {QStringLiteral("наимен"), QStringLiteral("найм"), QStringLiteral("назван"),
          QStringLiteral("name")}},
        {Showcase, {QStringLiteral("витрин"), QStringLiteral("полка"), QStringLiteral("место")}},
        {MinStock, {QStringLiteral("мин")}},
        {Qty, {QStringLiteral("кол"), QStringLiteral("остат"), QStringLiteral("qty")}},
        {Supplier, {QStringLiteral("поставщ")}},
        {PurchasePrice, {QStringLiteral("зак"), QStringLiteral("себест")}},
        {WholesalePrice, {QStringLiteral("опт")}},
        {RetailPrice, {QStringLiteral("розн"), QStringLiteral("продаж")}},
    };
    std::array<int, FieldCount> columns{};
    for (int c = 0; c < headers.size(); ++c) {
        // The words above are lowercase, so the header must be too for contains to find them.
        const QString header = headers[c].toLower();
        for (const auto& [field, names] : words) {
            const bool says = std::any_of(names.begin(), names.end(),
                                          [&](const QString& word) { return header.contains(word); });
            if (!says)
                continue;
            if (columns[size_t(field)] == 0)
                columns[size_t(field)] = c + 1;
            // One header feeds one field at most, even when that field already has an earlier
            // column. "Мин. остаток" stops at "мин" and so never reaches "остат", which would make
            // it the quantity.
            break;
        }
    }
    return columns;
}

QString label(Field field)
{
    return QString::fromUtf16(Names[size_t(field)].label);
}

Settings read(const QString& dataDir)
{
    Settings s;
    const auto lines = linereader::read(dataDir + u'/' + settingsfile::FileName, Limits);
    if (!lines)
        return s;
    const QByteArray ini = linereader::joined(*lines);
    const auto get = [&](const QString& key) { return settingsfile::value(ini, Section, key); };
    for (int f = 0; f < FieldCount; ++f) {
        const auto column =
            numbers::parseWhole(get(QString::fromLatin1(Names[size_t(f)].key)).value_or(QString()));
        // Text that is no whole number or lies outside 0 to 1000 leaves the field at 0: 1000 is
        // taken, 1001 and -1 are dropped, not clamped.
        if (column && *column >= 0 && *column <= 1000)
            s.columns[size_t(f)] = *column;
    }
    // A missing key is an empty optional, which equals no text, so it gives ByCode just as an
    // unknown word does.
    s.match = get(MatchKey) == ByBarcode ? Match::ByBarcode : Match::ByCode;
    // Only the exact text 0 turns the header off; a missing key or other text leaves it on.
    s.header = get(HeaderKey).value_or(QStringLiteral("1")) != u"0";
    s.category = get(CategoryKey).value_or(QString());
    return s;
}

bool write(const QString& dataDir, const Settings& settings)
{
    const QString path = dataDir + u'/' + settingsfile::FileName;
    QByteArray ini;
    switch (filekind::of(path)) {
    case filekind::Kind::Missing:
        break;
    case filekind::Kind::Other:
        return false;
    case filekind::Kind::Regular: {
        // The rest of the file must be kept: a file not read whole is not replaced.
        const auto lines = linereader::read(path, Limits);
        if (!QFileInfo(path).isWritable() || !lines || lines->cut)
            return false;
        ini = linereader::joined(*lines);
        break;
    }
    }
    // Each call takes the text the last one returned. Columns of 0 are written too, otherwise a
    // cleared field would keep its old number in the file.
    for (int f = 0; f < FieldCount; ++f)
        ini = settingsfile::withValue(ini, Section, QString::fromLatin1(Names[size_t(f)].key),
                                      QString::number(settings.columns[size_t(f)]));
    ini = settingsfile::withValue(ini, Section, MatchKey,
                                  settings.match == Match::ByBarcode ? ByBarcode : ByCode);
    ini = settingsfile::withValue(ini, Section, HeaderKey,
                                  settings.header ? QStringLiteral("1") : QStringLiteral("0"));
    ini = settingsfile::withValue(ini, Section, CategoryKey, settings.category);
    return fileio::replace(path, ini);
}

} // namespace importsettings
