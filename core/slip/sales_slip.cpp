/*
 * Turns a sold receipt and the shop's requisites into the texts of a slip, and lays those texts
 * out as fixed-width lines. build settles the content with its amounts already formatted, and
 * rollText only arranges it. The cells of a row are read by position, so the order number, name,
 * quantity, price, sum must stay the same in build's headers, its rows and rollText. The layout
 * helpers need a width of at least 1.
 */
#include "slip/sales_slip.h"

#include "sales/receipt_totals.h"
#include "store/numbers.h"

namespace slip {

namespace {

QString withCurrency(const QString& amount, const QString& currency)
{
    return currency.isEmpty() ? amount : amount + u' ' + currency;
}

// The text in lines of at most `width` characters, broken at blanks; a word longer than a line is
// cut where the line ends.
QStringList wrapped(const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (QString word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        // A word of 25 characters at width 10 gives two lines of 10, and the last 5 stay in `word`
        // to start a line that later words may join. With a width of 0 nothing would be cut off
        // and the loop would not end.
        while (word.size() > width) {
            // The words gathered before the long one go out first, or the text would change its
            // order.
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            lines << word.left(width);
            word = word.mid(width);
        }
        if (word.isEmpty())
            continue;
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += u' ' + word;
        else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Pads only the left side and rounds down: 19 characters in a width of 32 get 6 blanks in front.
QStringList centred(const QString& text, int width)
{
    QStringList lines = wrapped(text, width);
    for (QString& line : lines)
        line = QString((width - line.size()) / 2, u' ') + line;
    return lines;
}

// A label at the left and an amount at the right edge; a label that leaves no room goes on a line
// of its own.
QStringList leftAndRight(const QString& left, const QString& right, int width)
{
    // The 1 keeps at least one blank between the two. At width 32 a label of 6 characters and an
    // amount of 8 get 18 blanks between them.
    if (left.size() + 1 + right.size() <= width)
        return {left + QString(width - left.size() - right.size(), u' ') + right};
    QStringList lines = wrapped(left, width);
    for (const QString& part : wrapped(right, width))
        lines << QString(width - part.size(), u' ') + part;
    return lines;
}

} // namespace

Slip build(const SoldReceipt& sold, const shopsettings::Requisites& requisites, const QString& currency)
{
    Slip slip;
    slip.title = QStringLiteral("Товарный чек № %1").arg(sold.number);
    slip.date = QStringLiteral("от %1").arg(sold.date);
    if (!requisites.seller.trimmed().isEmpty())
        slip.requisites << requisites.seller.trimmed();
    if (!requisites.inn.trimmed().isEmpty())
        slip.requisites << QStringLiteral("ИНН %1").arg(requisites.inn.trimmed());
    if (!requisites.address.trimmed().isEmpty())
        slip.requisites << QStringLiteral("Адрес: %1").arg(requisites.address.trimmed());
    slip.headers = {QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Кол-во"),
                    QStringLiteral("Цена"), QStringLiteral("Сумма")};
    int number = 0;
    for (const ReceiptLine& line : sold.lines)
        slip.rows.push_back({QString::number(++number), line.Name, line.Qty, line.Price, line.Sum});
    // The total is made into text once, and the change below is worked out from that same text, so
    // both start from the figure printed.
    const QString total = numbers::general(receipt::total(sold.lines));
    slip.totals.emplace_back(QStringLiteral("Итого:"), withCurrency(total, currency));
    // Received text that is not a number leaves out both lines, as there is no change to state.
    if (numbers::parseNumber(sold.received)) {
        slip.totals.emplace_back(QStringLiteral("Получено:"),
                                 withCurrency(sold.received.trimmed(), currency));
        slip.totals.emplace_back(QStringLiteral("Сдача:"),
                                 withCurrency(receipt::changeText(sold.received, total), currency));
    }
    slip.position = requisites.position.trimmed();
    if (slip.position.isEmpty())
        slip.position = QStringLiteral("Продавец");
    slip.person = requisites.person.trimmed();
    return slip;
}

QStringList rollText(const Slip& slip, int width)
{
    const QString rule(width, u'-');
    QStringList out;
    out << centred(slip.title.toUpper(), width) << centred(slip.date, width);
    for (const QString& line : slip.requisites)
        out << wrapped(line, width);
    out << rule;
    for (const QStringList& row : slip.rows) {
        // The name's further lines stand under its first, right of the line's number.
        const QString number = row[0] + QStringLiteral(". ");
        // The number takes its room from the name: "12. " is 4 characters, so at width 32 the name
        // wraps at 28. The width must therefore be greater than the length of the number.
        const QStringList name = wrapped(row[1], width - int(number.size()));
        for (qsizetype i = 0; i < name.size(); ++i)
            out << (i == 0 ? number : QString(number.size(), u' ')) + name[i];
        out << leftAndRight(QStringLiteral("   %1 x %2").arg(row[2], row[3]), QStringLiteral("= ") + row[4],
                            width);
    }
    out << rule;
    for (const auto& [label, amount] : slip.totals)
        out << leftAndRight(label, amount, width);
    out << rule;
    out << wrapped(slip.person.isEmpty() ? slip.position : slip.position + QStringLiteral(": ") + slip.person,
                   width);
    // Half the width is underscores: at 32 that is 16, which with the 7 characters of the label
    // leaves a gap of 9.
    out << leftAndRight(QStringLiteral("Подпись"), QString(width / 2, u'_'), width);
    out << QString();
    out << centred(NotFiscal, width);
    return out;
}

} // namespace slip
