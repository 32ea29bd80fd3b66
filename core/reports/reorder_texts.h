#pragma once

#include <QString>

// The texts of the goods to reorder that the core's build puts into the grid.
namespace reordertexts {

inline const QString NoSupplier = QStringLiteral("Без поставщика");
inline const QString SupplierTotal = QStringLiteral("Итого по поставщику");
inline const QString QtyNoNumber = QStringLiteral("Остаток не число");
inline const QString MinStockNoNumber = QStringLiteral("Мин остаток не число");
inline const QString PurchaseNoNumber = QStringLiteral("Цена закупки не число");
inline const QString Headers[] = {
    QStringLiteral("Поставщик"), QStringLiteral("Код"),    QStringLiteral("Наименование"),
    QStringLiteral("Адрес"),     QStringLiteral("Кол-во"), QStringLiteral("Мин остаток"),
    QStringLiteral("Заказать"),  QStringLiteral("Сумма"),  QStringLiteral("Примечание")};

} // namespace reordertexts
