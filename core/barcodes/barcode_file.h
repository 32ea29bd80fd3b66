#pragma once

#include "barcodes/barcode_index.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Barcodes.db: the goods' barcodes, a text file in the data folder beside the other data files.
// The first line is "SKLXBARCODES 1"; then one line per barcode, the goods code in decimal, one
// blank and the barcode, in code order and for each code in the order attached. Every line ends
// with a line feed. The file is replaced whole on every change.
namespace barcodefile {

inline const QString FileName = QStringLiteral("Barcodes.db");

QByteArray encode(const BarcodeIndex& index);
// Nothing when the bytes are not such a file whole: a bad line, a barcode twice, a cut-off end.
std::optional<BarcodeIndex> decode(const QByteArray& bytes);

struct Read
{
    enum class Status { Missing, Read, Damaged };
    Status status = Status::Missing;
    BarcodeIndex index; // empty unless read
};
// A path that is no regular file, cannot be read or does not decode is damaged.
Read read(const QString& path);
bool write(const QString& path, const BarcodeIndex& index);

} // namespace barcodefile
