/*
 * Keeps the Russian wording of the goods import in one place, as inline constants shared by every
 * source file that includes it. Some texts carry the markers %1 and %2, which have to be filled in
 * before they are shown.
 */
#pragma once

#include <QString>

// The texts of the goods import.
namespace importtexts {

// These strings are built during static initialisation, so initialisers of globals in other source
// files must not rely on them being ready.
inline const QString Menu = QStringLiteral("Импорт товаров…");
inline const QString Title = QStringLiteral("Импорт товаров");
// Two semicolons separate the entries of a Qt file filter, and the patterns in brackets are
// separated by blanks.
inline const QString FileFilter = QStringLiteral("Файлы CSV (*.csv *.txt);;Все файлы (*)");
inline const QString Encoding = QStringLiteral("Кодировка:");
inline const QString Separator = QStringLiteral("Разделитель:");
inline const QString Semicolon = QStringLiteral("точка с запятой «;»");
inline const QString Comma = QStringLiteral("запятая «,»");
inline const QString Tab = QStringLiteral("табуляция");
inline const QString Header = QStringLiteral("Первая строка — названия столбцов");
inline const QString Preview = QStringLiteral("Первые строки файла:");
inline const QString Columns = QStringLiteral("Столбцы файла");
inline const QString NoColumn = QStringLiteral("—");
inline const QString ByCode = QStringLiteral("Обновлять товар с тем же кодом");
inline const QString ByBarcode = QStringLiteral("Обновлять товар с тем же штрихкодом");
inline const QString Category = QStringLiteral("Категория новых товаров:");
inline const QString Refused = QStringLiteral("Строки, которые нельзя взять:");
inline const QString LineColumn = QStringLiteral("Строка");
inline const QString ReasonColumn = QStringLiteral("Причина");
inline const QString Check = QStringLiteral("Проверить");
inline const QString Import = QStringLiteral("Импортировать");
inline const QString Close = QStringLiteral("Закрыть");
inline const QString CannotRead = QStringLiteral("Не удалось прочитать файл");
inline const QString NoRows = QStringLiteral("В файле нет строк с товарами");
// %1 counts the goods to update and %2 those to add: 3 and 5 read "обновить товаров 3, добавить
// 5". Confirm and Done keep the same order, so a change of it must be made in all three and in the
// code that fills them.
inline const QString Checked = QStringLiteral("Все строки можно взять: обновить товаров %1, добавить %2");
// The single marker here is the number of refused lines, not of goods.
inline const QString NotImported =
    QStringLiteral("Импорт не выполнен: строк, которые нельзя взять, %1. Их причины в списке; исправьте "
                   "файл и повторите импорт");
inline const QString Confirm = QStringLiteral("Импортировать товары: обновить %1, добавить %2?");
inline const QString Done = QStringLiteral("Импорт завершён: обновлено товаров %1, добавлено %2");
inline const QString NoCategory = QStringLiteral("Выберите категорию новых товаров");

} // namespace importtexts
