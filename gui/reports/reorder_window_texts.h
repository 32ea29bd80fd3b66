#pragma once

#include <QString>

// The texts of the window of goods to reorder; the grid's own texts are in the core's reorder_texts.h.
namespace reordertexts {

// The item of the menu "Отчеты", also the name of the grid for assistive tools.
inline const QString Menu = QStringLiteral("Товары к заказу");
inline const QString Title = QStringLiteral("Отчеты. Товары к заказу");
inline const QString SelectedGroup = QStringLiteral("По выбранной группе");
inline const QString AllGroups = QStringLiteral("По всем группам");
inline const QString Total = QStringLiteral("Итого к закупке:");
inline const QString Close = QStringLiteral("Ок");
inline const QString Receive = QStringLiteral("Оформить приход");
inline const QString ChooseSupplier = QStringLiteral("Выберите в списке строку поставщика");

} // namespace reordertexts
