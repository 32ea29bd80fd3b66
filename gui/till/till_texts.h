/*
 * Holds the Russian wording of the till and of its dialog for attaching a barcode. The captions
 * also teach the keyboard: the function keys they name are the ones TillWindow::commandKey answers
 * to, so a key and its caption have to be changed together.
 */
#pragma once

#include <QString>

// The texts of the till window "Касса" and of the choice of goods for a barcode.
namespace tilltexts {

inline const QString Menu = QStringLiteral("Касса");
inline const QString Title = QStringLiteral("Касса");
// The prefix in the example is a quantity: "3*" and then a code means three pieces of that item.
inline const QString InputCaption =
    QStringLiteral("Штрихкод, код или название товара (3* перед ним — количество):");
inline const QString Code = QStringLiteral("Код");
inline const QString Name = QStringLiteral("Найменование");
inline const QString Qty = QStringLiteral("Кол-во");
inline const QString Stock = QStringLiteral("Остаток");
inline const QString Price = QStringLiteral("Цена");
inline const QString Sum = QStringLiteral("Сумма");
inline const QString Total = QStringLiteral("Всего:");
inline const QString Received = QStringLiteral("С клиента получено (F5)");
inline const QString Change = QStringLiteral("Сдача");
inline const QString Sell = QStringLiteral("Продать (F12)");
inline const QString Quantity = QStringLiteral("Количество (F4)");
// Serves twice: as the tooltip of the quantity button, and as the message when F4 finds no whole
// number in the input line.
inline const QString QuantityHint = QStringLiteral("Наберите количество в строке ввода и нажмите F4");
inline const QString RemoveLine = QStringLiteral("Удалить строку (F8)");
inline const QString CancelReceipt = QStringLiteral("Отменить чек (F9)");
inline const QString Slip = QStringLiteral("Товарный чек (F11)");
// The number is that of the rows listed, not of all the matches; the line is shown only when there
// are more.
inline const QString More = QStringLiteral("Показаны первые %1 товаров: уточните поиск");
// The places are filled with the total, the amount received and the change, in that order.
inline const QString Sold = QStringLiteral("Продано на сумму %1, получено %2, сдача %3");
inline const QString NothingToSell = QStringLiteral("В чеке нет товаров");
inline const QString NotFound = QStringLiteral("Товар «%1» не найден");
inline const QString AttachBarcode = QStringLiteral("Штрихкод %1 не найден. Привязать к товару?");
inline const QString MisreadBarcode =
    QStringLiteral("Штрихкод %1 считан с ошибкой: не сходится контрольная цифра. Отсканируйте его ещё раз.");
// The barcode comes first and the name of the goods second.
inline const QString Attached = QStringLiteral("Штрихкод %1 привязан к товару «%2»");
// The receipt window asks the same.
inline const QString ConfirmRemoveLine = QStringLiteral("Вы действительно хотите удалить данную запись?");
inline const QString ConfirmCancel = QStringLiteral("Вы действительно хотите удалить данный чек?");

inline const QString ChoiceTitle = QStringLiteral("Привязать штрихкод %1");
inline const QString ChoiceCaption = QStringLiteral("Код или часть названия товара:");
inline const QString Ok = QStringLiteral("Ок");
inline const QString Cancel = QStringLiteral("Отмена");

} // namespace tilltexts
