#pragma once

#include <QString>

// The texts of the grids' context menu and of the printed documents.
namespace gridtexts {

inline const QString Copy = QStringLiteral("Копировать");
inline const QString ExportCsv = QStringLiteral("Экспорт в CSV…");
inline const QString Print = QStringLiteral("Печать…");
inline const QString CsvFilter = QStringLiteral("Файлы CSV (*.csv)");
inline const QString CsvWriteFailed = QStringLiteral("Не удалось сохранить файл");

inline const QString PrintedAt = QStringLiteral("Напечатано:");
// The heading lines that name the category a printed grid shows, or all of them.
inline const QString CategoryLine = QStringLiteral("Группа:");
inline const QString AllGroupsLine = QStringLiteral("Все группы");

} // namespace gridtexts
