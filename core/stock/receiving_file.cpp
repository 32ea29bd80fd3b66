#include "stock/receiving_file.h"

#include "store/text_field.h"

namespace receivingfile {

namespace {

struct Field
{
    int offset;
    int width;
    QString ReceivingLine::*text;
};

constexpr Field Fields[] = {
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
};

constexpr bool packed()
{
    int offset = 0;
    for (const Field& f : Fields) {
        if (f.offset != offset)
            return false;
        offset += f.width;
    }
    return offset == RecordSize;
}
static_assert(packed(), "the fields follow one another and fill the record");

} // namespace

QByteArray encodeRecord(const ReceivingLine& line)
{
    QByteArray bytes(RecordSize, '\0');
    for (const Field& f : Fields)
        textfield::write(bytes.data() + f.offset, f.width, line.*f.text);
    return bytes;
}

ReceivingLine decodeRecord(const char* record)
{
    ReceivingLine line;
    for (const Field& f : Fields)
        line.*f.text = textfield::read(record + f.offset, f.width);
    return line;
}

QByteArray encode(const std::vector<ReceivingLine>& lines)
{
    QByteArray bytes;
    for (const ReceivingLine& l : lines)
        bytes += encodeRecord(l);
    return bytes;
}

std::vector<ReceivingLine> decodeAll(const QByteArray& records)
{
    std::vector<ReceivingLine> lines;
    for (qsizetype p = 0; p + RecordSize <= records.size(); p += RecordSize)
        lines.push_back(decodeRecord(records.constData() + p));
    return lines;
}

int chars(QString ReceivingLine::*field)
{
    for (const Field& f : Fields)
        if (f.text == field)
            return f.width - 1;
    return 0;
}

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

} // namespace receivingfile
