#pragma once

#include <QString>
#include <optional>
#include <vector>

struct AppState;

// The goods' barcodes as the commands see them: a deleted goods item has none.
namespace barcodes {

// The goods item a barcode belongs to, or nothing.
std::optional<qint32> lookup(const AppState& state, const QString& barcode);
std::vector<QString> of(const AppState& state, qint32 code);

// The barcode a label of the goods item shows: its first barcode, or the shop's own EAN-13 of its code;
// nothing for a code of no goods item.
QString labelBarcode(const AppState& state, qint32 code);

// Attaches a barcode to the goods item of a code. The message that says why not (a misread check
// digit, a text no barcode has, a barcode of another item), or nothing when it is attached. A
// barcode of a deleted item moves over. Throws SkladixError when the store fails.
std::optional<QString> attach(AppState& state, qint32 code, const QString& barcode);
// Throws SkladixError when the store fails.
void detach(AppState& state, const QString& barcode);

} // namespace barcodes
