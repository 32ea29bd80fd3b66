#pragma once

#include <QString>
#include <optional>

// The taxpayer number (ИНН) of the shop: 10 digits for an organisation, 12 for a sole trader, the
// last one or two of them check digits.
namespace inn {

// What is wrong with the number, said so that the user can mend it; nothing for a sound one.
std::optional<QString> problem(const QString& number);

} // namespace inn
