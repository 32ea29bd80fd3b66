#include "stock/movement_log.h"

#include "store/text_field.h"

namespace movementlog {

namespace {

struct Field
{
    int offset;
    int width;
    QString Movement::*text;
};

constexpr Field Fields[] = {
    {0, 11, &Movement::date},    {11, 9, &Movement::time},   {20, 15, &Movement::kind},
    {35, 7, &Movement::code},    {42, 8, &Movement::change}, {50, 7, &Movement::before},
    {57, 7, &Movement::after},   {64, 11, &Movement::price}, {75, 13, &Movement::document},
    {88, 40, &Movement::reason},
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

QByteArray encodeRecord(const Movement& movement)
{
    QByteArray bytes(RecordSize, '\0');
    for (const Field& f : Fields)
        textfield::write(bytes.data() + f.offset, f.width, movement.*f.text);
    return bytes;
}

Movement decodeRecord(const char* record)
{
    Movement movement;
    for (const Field& f : Fields)
        movement.*f.text = textfield::read(record + f.offset, f.width);
    return movement;
}

QByteArray encode(const std::vector<Movement>& movements)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(movements.size()) * RecordSize);
    for (const Movement& m : movements)
        bytes += encodeRecord(m);
    return bytes;
}

std::vector<Movement> decodeAll(const QByteArray& records)
{
    std::vector<Movement> movements;
    for (qsizetype p = 0; p + RecordSize <= records.size(); p += RecordSize)
        movements.push_back(decodeRecord(records.constData() + p));
    return movements;
}

int chars(QString Movement::*field)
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

} // namespace movementlog
