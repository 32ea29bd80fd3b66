#pragma once

#include <QString>

// Every text of the reorder list, the grid commands, printing and the sales chart, in one place.
namespace featuretexts {

// Menu "Отчеты", after a separator.
inline const QString ReorderMenu = QStringLiteral("Товары к заказу");
inline const QString ChartMenu = QStringLiteral("График продаж");

// Reorder list: grid and window. Header-only and Qt Core only, so that the core's builds use it too.
inline const QString NoSupplier = QStringLiteral("Без поставщика");
inline const QString SupplierTotal = QStringLiteral("Итого по поставщику");
inline const QString QtyNoNumber = QStringLiteral("Остаток не число");
inline const QString MinStockNoNumber = QStringLiteral("Мин остаток не число");
inline const QString PurchaseNoNumber = QStringLiteral("Цена закупки не число");
inline const QString ReorderHeaders[] = {
    QStringLiteral("Поставщик"), QStringLiteral("Код"),    QStringLiteral("Наименование"),
    QStringLiteral("Адрес"),     QStringLiteral("Кол-во"), QStringLiteral("Мин остаток"),
    QStringLiteral("Заказать"),  QStringLiteral("Сумма"),  QStringLiteral("Примечание")};
inline const QString ReorderTitle = QStringLiteral("Отчеты. Товары к заказу");
inline const QString SelectedGroup = QStringLiteral("По выбранной группе");
inline const QString AllGroups = QStringLiteral("По всем группам");
inline const QString ReorderTotal = QStringLiteral("Итого к закупке:");
inline const QString Close = QStringLiteral("Ок");

// Sales chart window.
inline const QString ChartTitle = QStringLiteral("Отчеты. График продаж");
inline const QString ChartFrom = QStringLiteral("С");
inline const QString ChartTo = QStringLiteral("по");
inline const QString ChartBuild = QStringLiteral("Построить");
inline const QString ChartRevenue = QStringLiteral("Выручка");
inline const QString ChartProfit = QStringLiteral("Прибыль");
inline const QString ChartDays = QStringLiteral("День");
// Followed by the currency text.
inline const QString ChartAmount = QStringLiteral("Сумма, ");
inline const QString ChartSkipped = QStringLiteral("Пропущено записей с неверной датой: %1");

// Context menu of every grid.
inline const QString Copy = QStringLiteral("Копировать");
inline const QString ExportCsv = QStringLiteral("Экспорт в CSV…");
inline const QString Print = QStringLiteral("Печать…");
inline const QString CsvFilter = QStringLiteral("Файлы CSV (*.csv)");
inline const QString CsvWriteFailed = QStringLiteral("Не удалось сохранить файл");

// Printed document.
inline const QString PrintedAt = QStringLiteral("Напечатано:");
inline const QString CategoryLine = QStringLiteral("Группа:");
inline const QString AllGroupsLine = QStringLiteral("Все группы");
inline const QString PeriodLine = QStringLiteral("Период: с %1 по %2");
inline const QString GoodsListTitle = QStringLiteral("Товары");

// Names that assistive tools read out for grids, trees and the fields without a label of their own.
inline const QString NewNameField = QStringLiteral("Новое название");
inline const QString PricesGrid = QStringLiteral("Цены");
inline const QString ReceiptGrid = QStringLiteral("Чек");
inline const QString ReceiptsGrid = QStringLiteral("Чеки");
inline const QString OtherPriceField = QStringLiteral("Другая цена");
inline const QString CategoriesTree = QStringLiteral("Категории");
inline const QString GoodsGrid = QStringLiteral("Товары");
inline const QString SalesGrid = QStringLiteral("Продажи");
inline const QString StockGrid = QStringLiteral("Остаток товара");

} // namespace featuretexts
