#pragma once

#include <QString>

struct AppState;

namespace settings {

// Writes the currency text to settings.ini, then makes it the program's Currency. A text that cannot be
// written keeps the old Currency and ends with the error box naming the file. The file keeps the text in
// its code page, and memory holds the same, so that a restart changes nothing; a text longer than
// settingsfile::MaxValueChars keeps its first characters, as a start-up would read it back.
void setCurrency(AppState& s, const QString& text);

} // namespace settings
