/*
 * Splits a typed line at its first "*" into a quantity and the text after it, or gives the reason
 * for refusing it.
 */
#include "till/till_input.h"

namespace tillinput {

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

Parsed parse(const QString& typed)
{
    const QString text = typed.trimmed();
    const qsizetype star = text.indexOf(u'*');
    // A leading "*" leaves this empty, so "*5", like "abc*5", is taken whole as text with quantity
    // 1.
    const QStringView before = star > 0 ? QStringView(text).left(star).trimmed() : QStringView();
    if (!isDigits(before))
        return {Entry{1, false, text}, {}};
    const QString rest = QStringView(text).mid(star + 1).trimmed().toString();
    bool ok = false;
    const qint64 qty = before.toLongLong(&ok);
    // A run of digits too long for qint64 clears ok and is refused like 0 or 100000.
    if (!ok || qty < 1 || qty > MaxQty)
        return {std::nullopt, QStringLiteral("Количество должно быть от 1 до %1").arg(MaxQty)};
    if (rest.isEmpty())
        return {
            std::nullopt,
            QStringLiteral("После «%1*» наберите штрихкод, код или название товара").arg(before.toString())};
    return {Entry{qint32(qty), true, rest}, {}};
}

} // namespace tillinput
