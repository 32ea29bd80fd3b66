/*
 * Holds the Russian wording of the stock taking window as shared constants: captions, buttons,
 * questions, messages and the column headings of the count. The window fills the numbered places
 * with QString::arg at the moment of showing, so the texts themselves never change.
 */
#pragma once

#include <QString>

// The texts of the stock taking window.
namespace stocktakingtexts {

inline const QString Title = QStringLiteral("Инвентаризация");
inline const QString Category = QStringLiteral("Категория");
inline const QString AllGoods = QStringLiteral("Все товары");
inline const QString Scan = QStringLiteral("Штрихкод или код");
inline const QString Counted = QStringLiteral("Подсчитано");
inline const QString SetCounted = QStringLiteral("Записать");
inline const QString Post = QStringLiteral("Провести");
inline const QString Print = QStringLiteral("Печать");
inline const QString Close = QStringLiteral("Закрыть");
// OpenSince and PostedAt take the same two values, the date and then the time, because showCount
// picks one of them and fills either with a single call.
inline const QString OpenSince = QStringLiteral("Начата %1 %2");
inline const QString PostedAt = QStringLiteral("Проведена %1 %2");
inline const QString Differences = QStringLiteral("Расхождений: %1");
inline const QString AtPurchase = QStringLiteral("Разница в закупочных ценах: %1");
inline const QString AtRetail = QStringLiteral("Разница в розничных ценах: %1");
inline const QString NotInCount = QStringLiteral("Товар «%1» не входит в инвентаризацию");
inline const QString ChooseItem = QStringLiteral("Введите код товара или выберите его в списке");
// Zero is a valid count, for goods not found on the shelf; the window shows this text for -1 or
// for something that is not a whole number.
inline const QString BadCounted = QStringLiteral("Количество «%1» не является целым числом не меньше 0");
inline const QString DropCount = QStringLiteral("Начатая инвентаризация будет удалена. Продолжить?");
inline const QString PostedText = QStringLiteral("Инвентаризация проведена, изменены остатки товаров: %1");
// The order is that of the cells showCount puts into each row, and the widths in the window's
// constructor follow it too. The code must stay first, since chosenItem reads it from column 0.
inline const QString Columns[] = {QStringLiteral("Код"),         QStringLiteral("Наименование"),
                                  QStringLiteral("В программе"), QStringLiteral("При подсчёте"),
                                  QStringLiteral("Подсчитано"),  QStringLiteral("Продано после"),
                                  QStringLiteral("Разница"),     QStringLiteral("Сумма закуп."),
                                  QStringLiteral("Сумма розн."), QStringLiteral("Новый остаток")};

} // namespace stocktakingtexts
