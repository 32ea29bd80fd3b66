/*
 * Turns a typed or scanned text into goods and keeps the open receipt's lines. resolve() builds on
 * find(), which puts an exact barcode or code match ahead of the name matches; the code it yields
 * is what addGoods() takes. The receipt lives in AppState, and quantity changes to an existing
 * line go through setQuantity(), so Qty and Sum change together.
 */
#include "till/till_receipt.h"

#include "barcodes/barcode_text.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/numbers.h"
#include "till/till_input.h"

#include <algorithm>

namespace till {

namespace {

// Codes index GoodsTable directly and 0 stands for no goods, so both bounds are checked before the
// item is read.
bool sellable(const AppState& state, qint64 code)
{
    return code >= 1 && code < state.GoodsCount && size_t(code) < state.GoodsTable.size() &&
           state.GoodsTable[size_t(code)].Category != GoodsItem::DeletedMark;
}

qint32 exactMatch(const AppState& state, const BarcodeLookup& barcodes, const QString& text)
{
    if (text.isEmpty())
        return 0;
    // A barcode attached to goods that cannot be sold does not end the search: the same digits are
    // still tried as a goods code.
    if (barcodes)
        if (const auto code = barcodes(text); code && sellable(state, *code))
            return *code;
    // Codes are short; a longer run of digits is a barcode.
    if (tillinput::isDigits(text) && text.size() <= 10) {
        // Ten digits can exceed qint32, so the value stays 64-bit until sellable() has bounded it
        // by GoodsCount.
        const qint64 code = text.toLongLong();
        if (sellable(state, code))
            return qint32(code);
    }
    return 0;
}

} // namespace

Matches find(const AppState& state, GoodsSearch& search, const BarcodeLookup& barcodes, const QString& text,
             size_t limit)
{
    Matches found;
    const QString t = text.trimmed();
    if (t.isEmpty() || limit == 0)
        return found;
    found.exact = exactMatch(state, barcodes, t);
    GoodsSearch::Names names = search.namesContaining(t, limit);
    if (found.exact != 0) {
        found.codes.push_back(found.exact);
        std::erase(names.codes, found.exact);
        // The exact match takes one of the limit's places. With limit 3, exact 7 and names 2, 5,
        // 9, the 9 is dropped and the result is 7, 2, 5 with more set; had 7 been among the three
        // names, erasing it would have made the room.
        if (names.codes.size() == limit) {
            names.codes.pop_back();
            names.more = true;
        }
    }
    found.codes.insert(found.codes.end(), names.codes.begin(), names.codes.end());
    found.more = names.more;
    return found;
}

Resolved resolve(const AppState& state, GoodsSearch& search, const BarcodeLookup& barcodes,
                 const QString& text, size_t limit, bool scanned)
{
    Resolved r;
    r.matches = find(state, search, barcodes, text, limit);
    if (r.matches.exact != 0 || r.matches.codes.size() == 1) {
        r.kind = Resolved::Goods;
        r.code = r.matches.exact != 0 ? r.matches.exact : r.matches.codes.front();
        return r;
    }
    if (!r.matches.codes.empty()) {
        r.kind = Resolved::Several;
        return r;
    }
    const QString t = text.trimmed();
    const barcodes::Kind kind = barcodes::kindOf(t);
    // A short text that names no goods was typed, not scanned, unless the scanner sent it.
    const bool barcode =
        scanned || kind != barcodes::Kind::Code128 || (tillinput::isDigits(t) && t.size() > 10);
    // Reached only when no goods matched. A wrong check digit is reported even for typed text,
    // while an Invalid kind stays NotFound even for a scan.
    if (kind == barcodes::Kind::BadCheckDigit)
        r.kind = Resolved::MisreadBarcode;
    else if (kind != barcodes::Kind::Invalid && barcode)
        r.kind = Resolved::UnknownBarcode;
    return r;
}

size_t addGoods(AppState& state, qint32 code, qint32 qty, int priceType)
{
    if (!sellable(state, code))
        throw SkladixError(QStringLiteral("Товар с кодом %1 не найден").arg(code));
    if (qty < 1 || qty > tillinput::MaxQty)
        throw SkladixError(QStringLiteral("Количество должно быть от 1 до %1").arg(tillinput::MaxQty));
    const GoodsItem& item = state.GoodsTable[size_t(code)];
    const double price = numbers::toNumber(item.price(priceType));
    const QString priceText = numbers::general(price);
    // Searched from the end so that the latest matching line grows. Prices are compared as text,
    // which works because new lines store the same general form.
    for (size_t i = state.Receipt.size(); i-- > 0;) {
        const ReceiptLine& line = state.Receipt[i];
        if (line.Code != item.Code || line.Price != priceText)
            continue;
        // A quantity that does not read as a whole number cannot be added to, so the goods get a
        // new line.
        const auto had = numbers::parseWhole(line.Qty);
        if (!had)
            break;
        // The sum is made in 64 bits and capped one above the maximum, so that setQuantity()
        // refuses it: 99998 + 5 becomes 100000 and throws, and the line keeps 99998.
        setQuantity(state, i, qint32(std::min<qint64>(qint64(*had) + qty, qint64(tillinput::MaxQty) + 1)));
        return i;
    }
    state.Receipt.push_back(
        {item.Code, item.Name, QString::number(qty), priceText, numbers::general(qty * price)});
    return state.Receipt.size() - 1;
}

void setQuantity(AppState& state, size_t line, qint32 qty)
{
    if (line >= state.Receipt.size())
        return;
    if (qty < 1 || qty > tillinput::MaxQty)
        throw SkladixError(QStringLiteral("Количество должно быть от 1 до %1").arg(tillinput::MaxQty));
    ReceiptLine& l = state.Receipt[line];
    // The price is read before either field is written, so an error here leaves the line as it
    // was.
    const double price = numbers::toNumber(l.Price);
    l.Qty = QString::number(qty);
    l.Sum = numbers::general(qty * price);
}

void removeLine(AppState& state, size_t line)
{
    if (line < state.Receipt.size())
        state.Receipt.erase(state.Receipt.begin() + qsizetype(line));
}

void cancel(AppState& state)
{
    state.Receipt.clear();
}

} // namespace till
