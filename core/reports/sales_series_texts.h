#pragma once

#include <QString>

// The texts of the sales chart that the core's series puts into its tips and notes.
namespace charttexts {

inline const QString Revenue = QStringLiteral("Выручка");
inline const QString Profit = QStringLiteral("Прибыль");
inline const QString Skipped = QStringLiteral("Пропущено записей с неверной датой: %1");

} // namespace charttexts
