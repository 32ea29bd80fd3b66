/*
 * Loads and stores the label sheet's settings as one section of the shared settings file, and
 * works out pages, label positions and label texts from them. read starts from the defaults and
 * overwrites only what parses and lies in range. write changes its own keys in the text it has
 * read and replaces the file once. The page arithmetic divides by columns and rows, so both must
 * be at least 1, which read ensures.
 */
#include "barcodes/label_sheet.h"

#include "barcodes/barcode_commands.h"
#include "settings/settings_file.h"
#include "store/app_state.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/line_reader.h"
#include "store/numbers.h"

#include <QFileInfo>

namespace labelsheet {

namespace {

constexpr linereader::Limits Limits{4096, 4096};

struct Margin
{
    const char* key;
    double Settings::*field;
};
// read and write both walk this table, so a margin's key and field are paired in one place.
const Margin Margins[] = {{"left", &Settings::leftMm},
                          {"top", &Settings::topMm},
                          {"right", &Settings::rightMm},
                          {"bottom", &Settings::bottomMm}};

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

Settings read(const QString& dataDir)
{
    Settings s;
    const auto lines = linereader::read(dataDir + u'/' + settingsfile::FileName, Limits);
    if (!lines)
        return s;
    const QByteArray ini = linereader::joined(*lines);
    // A missing key becomes an empty text, and a value below 1 or above the limit leaves the field
    // as it was. Refusing 0 here keeps the divisions in pageCount and labelRect defined.
    const auto whole = [&](const char* name, int& field, int most) {
        const auto v = numbers::parseWhole(settingsfile::value(ini, Section, key(name)).value_or(QString()));
        if (v && *v >= 1 && *v <= most)
            field = *v;
    };
    whole("columns", s.columns, MaxColumns);
    whole("rows", s.rows, MaxRows);
    for (const Margin& m : Margins) {
        QString text = settingsfile::value(ini, Section, key(m.key)).value_or(QString());
        // A point becomes a comma before parsing, so "2.5" and "2,5" are read alike.
        const auto v = numbers::parseNumber(text.replace(u'.', u','));
        if (v && *v >= 0 && *v <= MaxMarginMm)
            s.*m.field = *v;
    }
    return s;
}

bool write(const QString& dataDir, const Settings& settings)
{
    const QString path = dataDir + u'/' + settingsfile::FileName;
    QByteArray ini;
    // A missing file is no failure: the keys then go into an empty text, which becomes the new
    // file.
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
    // Each call works on the text the one before returned, so the six values reach the disk in a
    // single replacement.
    ini = settingsfile::withValue(ini, Section, key("columns"), QString::number(settings.columns));
    ini = settingsfile::withValue(ini, Section, key("rows"), QString::number(settings.rows));
    for (const Margin& m : Margins)
        ini = settingsfile::withValue(ini, Section, key(m.key), numbers::general(settings.*m.field));
    return fileio::replace(path, ini);
}

int perPage(const Settings& settings)
{
    return settings.columns * settings.rows;
}

int pageCount(const Settings& settings, size_t labels)
{
    const size_t n = size_t(perPage(settings));
    // Rounds up: with 24 labels a page, 25 labels give (25 + 23) / 24 = 2 pages, 24 give 1 and
    // none give 0.
    return int((labels + n - 1) / n);
}

// On 210 by 297 mm paper with 3 columns, 8 rows and no margins a label is 70 by 37.125 mm; index 4
// is column 1, row 1, at (70, 37.125). The index counts within one page: from perPage on, the row
// would lie below the sheet.
QRectF labelRect(const Settings& settings, const QSizeF& paperMm, int index)
{
    const double width = (paperMm.width() - settings.leftMm - settings.rightMm) / settings.columns;
    const double height = (paperMm.height() - settings.topMm - settings.bottomMm) / settings.rows;
    if (width <= 0 || height <= 0)
        return {};
    const int column = index % settings.columns;
    const int row = index / settings.columns;
    return {settings.leftMm + column * width, settings.topMm + row * height, width, height};
}

std::vector<Label> labelsFor(const AppState& state, const std::vector<qint32>& codes, const QString& date)
{
    std::vector<Label> labels;
    labels.reserve(codes.size());
    for (qint32 code : codes) {
        // The bounds come before the table access, so an unknown code is skipped and the result
        // may be shorter than the list of codes. A code given twice yields two labels.
        if (code < 1 || code >= state.GoodsCount || size_t(code) >= state.GoodsTable.size())
            continue;
        const GoodsItem& item = state.GoodsTable[size_t(code)];
        if (item.Category == GoodsItem::DeletedMark)
            continue;
        labels.push_back(
            {item.Name, item.RetailPrice + u' ' + state.Currency, date, barcodes::labelBarcode(state, code)});
    }
    return labels;
}

} // namespace labelsheet
