#pragma once

#include "store/journal_record.h"

#include <QString>
#include <optional>

// Reading journal fields straight from the record bytes, without making a QString of every field:
// the sales report reads millions of them. The results are those of numbers:: on the decoded text.
namespace recordtext {

struct Field
{
    const char* data; // the characters after the length byte, in Windows-1251
    int size;
};

// The text of the field of the given width at this offset of a record.
Field field(const char* record, int offset, int width);
// The text of one journal field of a record.
inline Field field(const char* record, const journalrecord::Field& f)
{
    return field(record, f.offset, f.width);
}
// Characters from..from+count of a text (cut at its end), as Copy would take them.
Field mid(Field text, int from, int count);

QString decode(Field text);
// Same characters, case-sensitive.
bool equals(Field text, const QByteArray& bytes);

// As numbers::parseWhole / numbers::parseNumber on the decoded text.
std::optional<qint32> whole(Field text);
std::optional<double> number(Field text);

} // namespace recordtext
