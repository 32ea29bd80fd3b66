#pragma once

#include <QString>

// The texts of the stock windows: the receiving, the return and the movement report.
namespace stocktexts {

inline const QString MovementsTitle = QStringLiteral("Движение товара");
inline const QString ShowFrom = QStringLiteral("Показать движение с");
inline const QString Till = QStringLiteral("по");
inline const QString AllGoods = QStringLiteral("По всем товарам");
inline const QString OneItem = QStringLiteral("По одному товару");
inline const QString CodeLabel = QStringLiteral("Код");
inline const QString Build = QStringLiteral("Построить");
inline const QString CameIn = QStringLiteral("Поступило:");
inline const QString WentOut = QStringLiteral("Выбыло:");
inline const QString Close = QStringLiteral("Закрыть");

inline const QString ReturnTitle = QStringLiteral("Возврат");
inline const QString SaleDay = QStringLiteral("Дата продажи");
inline const QString GoodsFilter = QStringLiteral("Товар (код или название)");
inline const QString Find = QStringLiteral("Найти");
inline const QString ReturnQty = QStringLiteral("Количество к возврату");
inline const QString ReturnMoney = QStringLiteral("Сумма к возврату");
inline const QString MakeReturn = QStringLiteral("Оформить возврат");
inline const QString ChooseSale = QStringLiteral("Выберите продажу в списке");
inline const QString ReturnedColumn = QStringLiteral("Возвращено");
inline const QString ReceivingTitle = QStringLiteral("Приход товара");

} // namespace stocktexts
