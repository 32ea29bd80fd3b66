#pragma once

#include <QByteArray>
#include <QString>

// The data files hold single-byte Windows-1251 texts; this is the one place that converts them.
namespace cp1251 {

QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

// Whether the bytes decode to this text, without decoding them.
bool decodesTo(const char* data, qsizetype size, QStringView text);

// A character the code page cannot hold becomes "?".
QByteArray encode(const QString& text);

// The text as the code page keeps it: what a file would give back.
QString representable(const QString& text);

// The text as a bounded field keeps it: representable, then its first maxChars characters.
QString bounded(const QString& text, qsizetype maxChars);

} // namespace cp1251
