/*
 * Converts between QString and fixed-width CP1251 fields whose first byte holds the length,
 * leaving width - 1 bytes for characters.
 */
#include "store/text_field.h"

#include "store/cp1251.h"

#include <algorithm>
#include <cstring>

namespace textfield {

QString read(const char* field, int width)
{
    // Without the cast, a length above 127 would turn negative where char is signed.
    const int length = std::min<int>(static_cast<unsigned char>(field[0]), width - 1);
    return cp1251::decode(field + 1, length);
}

void write(char* field, int width, const QString& text)
{
    const QByteArray bytes = cp1251::encode(text);
    const int length = int(std::min<qsizetype>(bytes.size(), width - 1));
    std::memset(field, 0, width);
    field[0] = char(length);
    std::memcpy(field + 1, bytes.constData(), length);
}

} // namespace textfield
