#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

// Texts as the till's search compares them: one byte a character, lower case, "ё" as "е".
namespace searchfold {

// The byte that never stands for a character; it parts the names in the index.
inline constexpr char Gap = '\0';

// A name folded; a character the goods file cannot hold still takes one byte, one no query gives.
void appendName(QByteArray& out, QStringView name);

// A query folded; nothing when it holds a character no name can hold.
std::optional<QByteArray> query(QStringView text);

} // namespace searchfold
