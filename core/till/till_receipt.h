#pragma once

#include "till/goods_search.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct AppState;

// The till's work on the open receipt: what a typed text stands for, and the lines it puts in.
namespace till {

// The goods code a barcode is attached to, or nothing.
using BarcodeLookup = std::function<std::optional<qint32>(const QString& barcode)>;

// The goods a text names, as the short list below the input line shows them: first the goods of the
// barcode, then the goods of the code, then those whose name contains the text; never a deleted one.
// The names are those of the search's last update, which the caller brings up to date when the goods
// may have changed: walking a large table takes longer than a keystroke may.
struct Matches
{
    std::vector<qint32> codes;
    bool more = false; // more goods matched than were asked for
    qint32 exact = 0;  // the goods the barcode or the code names, if any
};
Matches find(const AppState& state, GoodsSearch& search, const BarcodeLookup& barcodes, const QString& text,
             size_t limit);

// What Enter on a text does.
struct Resolved
{
    enum Kind {
        Goods,          // one goods item: `code`
        Several,        // the cashier chooses among `matches`
        NotFound,       // nothing
        UnknownBarcode, // a barcode that no goods carries; it may be attached to one
        MisreadBarcode, // a barcode whose check digit is wrong
    };
    Kind kind = NotFound;
    qint32 code = 0;
    Matches matches;
};
// `scanned`: the text came from a scanner, so any text a label may carry is a barcode.
Resolved resolve(const AppState& state, GoodsSearch& search, const BarcodeLookup& barcodes,
                 const QString& text, size_t limit, bool scanned = false);

// Puts `qty` of the goods into the receipt at the price of the price type: the last line of the same
// goods at the same price gets the quantity added, otherwise a new line is added. Returns the line's
// index. A deleted item, a price that is not a number or a quantity out of range ends with the error box.
size_t addGoods(AppState& state, qint32 code, qint32 qty, int priceType);

// A line's quantity, and its sum at its price.
void setQuantity(AppState& state, size_t line, qint32 qty);

void removeLine(AppState& state, size_t line);

// The receipt emptied.
void cancel(AppState& state);

} // namespace till
