/*
 * Turns lines of posted receiving documents into the fixed-size records of Income.db and back. One
 * constexpr field table drives the encoding, the decoding and the character limits, so the three
 * cannot drift apart; the functions only pass their arguments on to it.
 */
#include "stock/receiving_file.h"

#include "stock/record_layout.h"

namespace receivingfile {

namespace {

// Each entry is offset, width and member. The first byte of a field is its length, so qty with a
// width of 6 takes 5 characters. Changing a width changes how records already on disk are read.
constexpr RecordLayout<ReceivingLine, 10> Layout{RecordSize,
                                                 {{
                                                     {0, 7, &ReceivingLine::number},
                                                     {7, 11, &ReceivingLine::date},
                                                     {18, 9, &ReceivingLine::time},
                                                     {27, 21, &ReceivingLine::supplier},
                                                     {48, 21, &ReceivingLine::supplierDocument},
                                                     {69, 11, &ReceivingLine::supplierDate},
                                                     {80, 7, &ReceivingLine::code},
                                                     {87, 31, &ReceivingLine::name},
                                                     {118, 6, &ReceivingLine::qty},
                                                     {124, 7, &ReceivingLine::price},
                                                 }}};
static_assert(Layout.packed(), "the fields follow one another and fill the record");

} // namespace

QByteArray encodeRecord(const ReceivingLine& line)
{
    return Layout.encode(line);
}

// Reads RecordSize bytes with no bounds check, so the caller must have that many.
ReceivingLine decodeRecord(const char* record)
{
    return Layout.decode(record);
}

QByteArray encode(const std::vector<ReceivingLine>& lines)
{
    return Layout.encodeAll(lines);
}

std::vector<ReceivingLine> decodeAll(const QByteArray& records)
{
    return Layout.decodeAll(records);
}

int chars(QString ReceivingLine::*field)
{
    return Layout.chars(field);
}

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

} // namespace receivingfile
