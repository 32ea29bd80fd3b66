/*
 * Converts stock movements to and from fixed-size records, with each conversion driven by the one
 * Layout table, so that reading and writing cannot disagree about where a field lies. Apart from
 * path, the methods only pass their arguments on to it.
 */
#include "stock/movement_log.h"

#include "stock/record_layout.h"

namespace movementlog {

namespace {

// Each entry is offset, width and member. The width includes the length byte, so the 11 of the
// date hold 10 characters, as in 21.12.2024. An offset is the sum of the widths before it, and the
// last field ends at 88 + 40 = 128.
constexpr RecordLayout<Movement, 10> Layout{RecordSize,
                                            {{
                                                {0, 11, &Movement::date},
                                                {11, 9, &Movement::time},
                                                {20, 15, &Movement::kind},
                                                {35, 7, &Movement::code},
                                                {42, 8, &Movement::change},
                                                {50, 7, &Movement::before},
                                                {57, 7, &Movement::after},
                                                {64, 11, &Movement::price},
                                                {75, 13, &Movement::document},
                                                {88, 40, &Movement::reason},
                                            }}};
static_assert(Layout.packed(), "the fields follow one another and fill the record");

} // namespace

QByteArray encodeRecord(const Movement& movement)
{
    return Layout.encode(movement);
}

Movement decodeRecord(const char* record)
{
    return Layout.decode(record);
}

QByteArray encode(const std::vector<Movement>& movements)
{
    return Layout.encodeAll(movements);
}

std::vector<Movement> decodeAll(const QByteArray& records)
{
    return Layout.decodeAll(records);
}

int chars(QString Movement::*field)
{
    return Layout.chars(field);
}

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

} // namespace movementlog
