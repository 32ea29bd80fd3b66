#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A spreadsheet saved as CSV: its bytes read as text in the encoding it was saved in, and cut into
// rows of fields by a separator, with fields in double quotes that may hold the separator, quotes
// (doubled) and line breaks.
namespace csvtable {

enum class Encoding { Utf8, Cp1251 };
enum class Separator { Semicolon, Comma, Tab };

QChar separatorChar(Separator separator);

// UTF-8 when the bytes start with its byte-order mark or are valid UTF-8 with some character beyond
// ASCII; Windows-1251 otherwise, the code page a Russian spreadsheet saves CSV in.
Encoding guessEncoding(const QByteArray& bytes);

// The text of the bytes, without a byte-order mark.
QString decode(const QByteArray& bytes, Encoding encoding);

// The separator that cuts the first lines into the same number of fields, more than one, most
// often; ";" when none does.
Separator guessSeparator(const QString& text);

using Row = QStringList;
// Every row; a last line break ends the last row rather than starting an empty one. Each row keeps
// the number of its first line in the file, from 1, for the messages.
struct Rows
{
    std::vector<Row> rows;
    std::vector<int> lines;
};
Rows parse(const QString& text, Separator separator);

} // namespace csvtable
