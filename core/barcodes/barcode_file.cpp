/*
 * Turns a BarcodeIndex into the bytes of the barcode file and back. decode builds a fresh index
 * line by line and gives it up at the first bad line, so a caller gets the whole file or nothing.
 * read sorts the path by kind before opening it and keeps a missing file apart from a damaged one.
 */
#include "barcodes/barcode_file.h"

#include "barcodes/barcode_text.h"
#include "store/file_io.h"
#include "store/file_kind.h"

namespace barcodefile {

namespace {

const QByteArray Header("SKLXBARCODES 1");

// The decimal text of a code from 1 up, without sign or leading zeros.
std::optional<qint32> codeOf(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 10 || text.front() == '0')
        return std::nullopt;
    bool ok = false;
    const qint64 code = text.toLongLong(&ok);
    // The round trip lets one spelling through: text that toLongLong accepts but number() would
    // not write is refused. Ten digits can still exceed 32 bits, hence the range test.
    if (!ok || code > std::numeric_limits<qint32>::max() || QByteArray::number(code) != text)
        return std::nullopt;
    return qint32(code);
}

} // namespace

QByteArray encode(const BarcodeIndex& index)
{
    QByteArray bytes = Header + '\n';
    for (const auto& pair : index.pairs())
        bytes += QByteArray::number(pair.code) + ' ' + pair.barcode.toLatin1() + '\n';
    return bytes;
}

std::optional<BarcodeIndex> decode(const QByteArray& bytes)
{
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // the empty text after the last line feed
    if (lines.isEmpty() || lines.front() != Header)
        return std::nullopt;
    BarcodeIndex index;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // Only the first blank separates, since a barcode may hold blanks inside: "12 AB CD" is
        // code 12 with barcode "AB CD".
        const qsizetype blank = line.indexOf(' ');
        const auto code = codeOf(line.left(blank));
        // Latin-1 keeps every byte, so a byte above ASCII reads as a character no barcode has.
        const QString barcode = QString::fromLatin1(line.mid(blank + 1));
        // A missing blank leaves -1, caught here before the parts are used. attach fails on a
        // barcode seen on an earlier line.
        if (blank < 0 || !code || !barcodes::isValid(barcode) || !index.attach(*code, barcode))
            return std::nullopt;
    }
    return index;
}

Read read(const QString& path)
{
    switch (filekind::of(path)) {
    case filekind::Kind::Missing:
        return {};
    case filekind::Kind::Other:
        return {Read::Status::Damaged, {}};
    case filekind::Kind::Regular:
        break;
    }
    const auto bytes = fileio::readAll(path);
    auto index = bytes ? decode(*bytes) : std::nullopt;
    if (!index)
        return {Read::Status::Damaged, {}};
    return {Read::Status::Read, std::move(*index)};
}

bool write(const QString& path, const BarcodeIndex& index)
{
    return fileio::replace(path, encode(index));
}

} // namespace barcodefile
