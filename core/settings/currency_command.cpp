#include "settings/currency_command.h"

#include "settings/settings_file.h"
#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/error.h"

#include <QDir>

namespace settings {

void setCurrency(AppState& s, const QString& text)
{
    // Cut to what a start-up reads back; that also keeps the line short enough for the next change
    // to read it whole before writing.
    const QString currency = cp1251::representable(text).left(settingsfile::MaxValueChars);
    if (!settingsfile::writeCurrency(s.dataDir, currency))
        throw SkladixError(QStringLiteral("Ошибка ввода-вывода: не удалось записать файл %1")
                               .arg(QDir::toNativeSeparators(s.dataPath(settingsfile::FileName))));
    s.Currency = currency;
}

} // namespace settings
