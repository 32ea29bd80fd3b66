#pragma once

#include <QString>

// A bounded text field of the data files: a length byte, the characters, then filler up to the width.
namespace textfield {

// A length byte beyond what the field can hold (a damaged file) reads as the whole field.
QString read(const char* field, int width);

// Keeps the first width - 1 characters and fills the rest of the field with zero bytes.
void write(char* field, int width, const QString& text);

} // namespace textfield
