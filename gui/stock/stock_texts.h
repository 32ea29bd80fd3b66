/*
 * Holds the Russian wording for receiving goods, returning them and reporting their movement, as
 * constants shared by the windows. Texts with %1, %2 and so on are patterns, to be filled with
 * QString::arg before they are shown. Changing the number or the meaning of the places in a
 * pattern means changing the code that fills it as well.
 */
#pragma once

#include <QString>

// The texts of the stock windows: the receiving, the return and the movement report.
namespace stocktexts {

inline const QString MovementsTitle = QStringLiteral("Движение товара");
// ShowFrom and Till read as one phrase around two dates, "show the movement from ... to ...", so
// they have to be reworded together.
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
inline const QString DocumentNumber = QStringLiteral("Документ №");
inline const QString Supplier = QStringLiteral("Поставщик");
inline const QString SupplierDocument = QStringLiteral("Накладная поставщика №");
inline const QString From = QStringLiteral("от");
inline const QString Qty = QStringLiteral("Кол-во");
inline const QString PurchasePrice = QStringLiteral("Цена закупки");
inline const QString Add = QStringLiteral("Добавить");
inline const QString RemoveLine = QStringLiteral("Удалить строку");
inline const QString Total = QStringLiteral("Итого:");
// A caption for the documents already posted; PostedEntry below is the pattern of one entry, and
// PostedText is the message about a single document.
inline const QString Posted = QStringLiteral("Проведённые документы");
inline const QString Open = QStringLiteral("Открыть");
inline const QString NewDocument = QStringLiteral("Новый документ");
inline const QString Post = QStringLiteral("Провести");
inline const QString Print = QStringLiteral("Печать");
inline const QString ReceivingNote = QStringLiteral("Приходная накладная №");
inline const QString NotFound = QStringLiteral("Товар «%1» не найден");
// Zero is refused by this wording, unlike in the stock taking window, whose text allows a count of
// 0.
inline const QString BadQty = QStringLiteral("Количество «%1» не является целым числом больше 0");
inline const QString PostedText = QStringLiteral("Документ прихода № %1 проведён");
// The question ends with "continue?", so agreeing means that the document begun is lost.
inline const QString DropTyped = QStringLiteral("Начатый документ прихода будет удалён. Продолжить?");
// The places are, in order, the number after "№", the date after "от" and one more value after the
// comma.
inline const QString PostedEntry = QStringLiteral("№ %1 от %2, %3");
inline const QString ReceivingGoods = QStringLiteral("Штрихкод, код, название");
inline const QString Category = QStringLiteral("Категория");
inline const QString NewGoods = QStringLiteral("Новый товар…");
inline const QString ChooseCategory = QStringLiteral("Выберите категорию нового товара");
inline const QString Stock = QStringLiteral("Остаток");
// The check digit is worked out from the other digits: in EAN-13, 123456789012 gives 26 + 3 * 22 =
// 92, and 8 brings it to a multiple of 10. The till has the same sentence in
// tilltexts::MisreadBarcode, and a change here does not reach it.
inline const QString MisreadBarcode =
    QStringLiteral("Штрихкод %1 считан с ошибкой: не сходится контрольная цифра. Отсканируйте его ещё раз.");

} // namespace stocktexts
