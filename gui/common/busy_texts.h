/*
 * Keeps the progress captions in one place; the grid commands, for example, hand Copy and Csv to
 * BusyWork. Being inline, each text is a single object shared by all source files that include it.
 */
#pragma once

#include <QString>

// The labels of the progress dialogs of long commands.
namespace busytexts {

inline const QString Backup = QStringLiteral("Создание резервной копии…");
inline const QString Restore = QStringLiteral("Восстановление из резервной копии…");
inline const QString Report = QStringLiteral("Построение отчета…");
inline const QString Chart = QStringLiteral("Построение графика…");
inline const QString Reorder = QStringLiteral("Составление списка товаров к заказу…");
inline const QString Copy = QStringLiteral("Копирование…");
inline const QString Csv = QStringLiteral("Экспорт в CSV…");

} // namespace busytexts
