/*
 * Works out, row by row and without changing the state, whether a CSV row updates an item, adds
 * one or is refused. Each row goes through the same path: its key is resolved to a code, the key
 * is checked against earlier rows, the cells are laid over a copy of the item, and a new item is
 * checked for prices and room. Reasons gather in RowFaults along the way, and a single one is
 * enough to refuse the row. Accepted additions keep the order of the file, in which apply later
 * numbers them.
 */
#include "import/import_plan.h"

#include "barcodes/barcode_commands.h"
#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/goods_file.h"
#include "store/goods_record.h"
#include "store/numbers.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace goodsimport {

namespace {

using importsettings::Field;

// The text of a field's column in a row, blanks around it dropped; nothing when no column feeds it
// or the row is too short to reach it.
std::optional<QString> cell(const csvtable::Row& row, const importsettings::Settings& settings, Field field)
{
    // The Field value is the index into columns, and the column numbers count from 1: column 3
    // reads row[2], and 0 means that no column feeds the field.
    const int column = settings.columns[size_t(field)];
    if (column < 1 || column > row.size())
        return std::nullopt;
    return row[column - 1].trimmed();
}

// A spreadsheet writes a number's thousands apart with a (non-breaking) blank.
QString withoutGroups(QString text)
{
    // Turns "1 234" into "1234", whichever of the three blanks stands between the groups.
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    return text;
}

// Why a count (stock, minimum stock) cannot be taken, or nothing.
std::optional<QString> countFault(const QString& label, const QString& text)
{
    if (!numbers::parseWhole(text))
        return QStringLiteral("%1: «%2» не целое число").arg(label, text);
    // Refused rather than cut: the stock is stored in this many characters, and dropping a digit
    // would leave another number.
    if (text.size() > goodsrecord::Qty.chars())
        return QStringLiteral("%1: «%2» длиннее %3 знаков").arg(label, text).arg(goodsrecord::Qty.chars());
    return std::nullopt;
}

std::optional<QString> priceFault(const QString& label, const QString& text)
{
    // An exponent is refused on its own account, even where parseNumber would take it as a number.
    if (!numbers::parseNumber(text) || text.contains(u'e', Qt::CaseInsensitive))
        return QStringLiteral("%1: «%2» не число").arg(label, text);
    if (text.size() > goodsrecord::PriceChars)
        return QStringLiteral("%1: «%2» длиннее %3 знаков").arg(label, text).arg(goodsrecord::PriceChars);
    return std::nullopt;
}

// A long number that a spreadsheet kept as a number shows in exponent form and has lost its digits.
bool exponentForm(const QString& text)
{
    // Matches "4,60123E+12", where the digits past the shown ones are gone. The plus sign is
    // required, so a barcode such as "12E5" is not caught.
    static const QRegularExpression form(QStringLiteral("^[0-9]+([,.][0-9]+)?[eE]\\+[0-9]+$"));
    return form.match(text).hasMatch();
}

// Gathers every reason found in a row instead of stopping at the first, so one message can name
// them all. add takes the result of a check as it is and ignores an empty one.
struct RowFaults
{
    QStringList reasons;
    void add(const std::optional<QString>& reason)
    {
        if (reason)
            reasons.push_back(*reason);
    }
};

// The row's fields over an item; the reasons of the fields it cannot take.
GoodsItem filled(GoodsItem item, const csvtable::Row& row, const importsettings::Settings& settings,
                 RowFaults& faults)
{
    const auto text = [&](Field field, QString GoodsItem::*slot) {
        const auto value = cell(row, settings, field);
        if (value && !value->isEmpty()) {
            QString single = *value;
            // A quoted cell may hold line feeds, which parse keeps; a goods field gets a blank in
            // their place.
            single.replace(u'\n', u' ');
            item.*slot = cp1251::bounded(single, GoodsItem::SlotChars);
        }
    };
    const auto count = [&](Field field, QString GoodsItem::*slot) {
        const auto value = cell(row, settings, field);
        if (!value || value->isEmpty())
            return;
        const QString number = withoutGroups(*value);
        faults.add(countFault(importsettings::label(field), number));
        // The number is set even when it was just refused. That does no harm, because plan drops
        // the item of a row with any reason.
        item.*slot = number;
    };
    const auto price = [&](Field field, QString GoodsItem::*slot) {
        const auto value = cell(row, settings, field);
        if (!value || value->isEmpty())
            return;
        QString number = withoutGroups(*value);
        // Prices are checked and stored with a decimal comma, so "1 250.50" becomes "1250,50".
        number.replace(u'.', u',');
        faults.add(priceFault(importsettings::label(field), number));
        item.*slot = number;
    };
    text(Field::Name, &GoodsItem::Name);
    text(Field::Showcase, &GoodsItem::Showcase);
    count(Field::Qty, &GoodsItem::Qty);
    text(Field::Supplier, &GoodsItem::Supplier);
    count(Field::MinStock, &GoodsItem::MinStock);
    price(Field::PurchasePrice, &GoodsItem::PurchasePrice);
    price(Field::WholesalePrice, &GoodsItem::WholesalePrice);
    price(Field::RetailPrice, &GoodsItem::RetailPrice);
    return item;
}

} // namespace

Plan plan(const AppState& state, const csvtable::Rows& rows, const importsettings::Settings& settings)
{
    Plan result;
    QHash<qint32, int> updatedBy;    // code -> line of the row that updates it
    QHash<QString, int> newBarcodes; // barcode of a new item -> its line
    const bool byBarcode = settings.match == importsettings::Match::ByBarcode;
    const Field keyField = byBarcode ? Field::Barcode : Field::Code;
    // The code the next accepted new item will get. It moves on only for rows that are added, so
    // refused rows use up no room.
    qint64 nextCode = state.GoodsCount;

    for (size_t r = settings.header ? 1 : 0; r < rows.rows.size(); ++r) {
        const csvtable::Row& row = rows.rows[r];
        const int line = rows.lines[r];
        ++result.rows;
        RowFaults faults;
        const QString key = cell(row, settings, keyField).value_or(QString());
        std::optional<qint32> code;
        if (!key.isEmpty() && !byBarcode) {
            const auto number = numbers::parseWhole(key);
            // The range check keeps the table lookup below within bounds, with 0 never a valid
            // code. Signs are refused separately, so "+5" does not pass for 5.
            if (!number || key.startsWith(u'-') || key.startsWith(u'+') || *number < 1 ||
                *number >= state.GoodsCount)
                faults.add(QStringLiteral("нет товара с кодом «%1»").arg(key));
            else if (state.GoodsTable[size_t(*number)].Category == GoodsItem::DeletedMark)
                faults.add(QStringLiteral("товар с кодом %1 удалён").arg(*number));
            else
                code = number;
        } else if (!key.isEmpty()) {
            // Has to come before the lookup: a barcode with lost digits would be found nowhere and
            // pass for a new item.
            if (exponentForm(key))
                faults.add(QStringLiteral("штрихкод «%1» сохранён как число и потерял цифры").arg(key));
            else
                code = barcodes::lookup(state, key);
        }
        if (code) {
            // The key is claimed before the other cells are checked, so an earlier row holds it
            // even if that row is later refused for a bad price. The first row wins and each later
            // one names its line.
            if (const auto earlier = updatedBy.constFind(*code); earlier != updatedBy.cend())
                faults.add(
                    QStringLiteral("товар с кодом %1 уже обновляет строка %2").arg(*code).arg(*earlier));
            else
                updatedBy.insert(*code, line);
        } else if (byBarcode && !key.isEmpty() && faults.reasons.isEmpty()) {
            if (const auto earlier = newBarcodes.constFind(key); earlier != newBarcodes.cend())
                faults.add(QStringLiteral("штрихкод «%1» уже есть в строке %2").arg(key).arg(*earlier));
            else
                newBarcodes.insert(key, line);
        }

        // A copy, so the table stays as it is. A row with a refused key starts from an empty item,
        // and its numbers are still checked and reported.
        const GoodsItem base = code ? state.GoodsTable[size_t(*code)] : GoodsItem{};
        GoodsItem item = filled(base, row, settings, faults);
        // Looked at only when nothing else is wrong. An update needs no such check, since empty
        // cells leave the prices the item has.
        if (!code && faults.reasons.isEmpty()) {
            if (item.PurchasePrice.isEmpty() || item.WholesalePrice.isEmpty() || item.RetailPrice.isEmpty())
                faults.add(QStringLiteral("у нового товара нет цены: нужны Зак, Опт и Розн"));
            else if (nextCode >= goodsfile::GoodsCountLimit)
                faults.add(QStringLiteral("в базе нет места для нового товара"));
        }
        if (!faults.reasons.isEmpty()) {
            result.refused.push_back({line, faults.reasons.join(QStringLiteral("; "))});
        } else if (code) {
            result.updates.push_back({*code, std::move(item)});
        } else {
            result.added.push_back(std::move(item));
            ++nextCode;
        }
    }
    return result;
}

} // namespace goodsimport
