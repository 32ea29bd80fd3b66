/*
 * Filters the movement log by item and date and turns each movement kept into a row of texts,
 * adding up rises and falls on the way. The cells of a row follow the order of headers, so a new
 * column must be added to both.
 */
#include "stock/movement_report.h"

#include "store/numbers.h"

namespace movementreport {

QStringList headers()
{
    return {QStringLiteral("Дата"),     QStringLiteral("Время"),        QStringLiteral("Вид"),
            QStringLiteral("Код"),      QStringLiteral("Наименование"), QStringLiteral("Изменение"),
            QStringLiteral("Было"),     QStringLiteral("Стало"),        QStringLiteral("Цена"),
            QStringLiteral("Документ"), QStringLiteral("Основание")};
}

Report build(const std::vector<Movement>& log, const std::vector<GoodsItem>& goodsTable, qint32 goodsCount,
             const Query& query)
{
    Report report;
    const QString code = query.code.trimmed();
    for (const Movement& m : log) {
        if (!code.isEmpty() && m.code != code)
            continue;
        // A movement whose date does not parse is left out; both ends of the range are included.
        const QDate date = QDate::fromString(m.date, QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid() || date < query.from || date > query.to)
            continue;
        const auto index = numbers::parseWhole(m.code);
        // A code outside the table leaves the name empty, but the row is still listed.
        const QString name = index && *index >= 1 && *index < goodsCount && size_t(*index) < goodsTable.size()
                                 ? goodsTable[size_t(*index)].Name
                                 : QString();
        report.rows.push_back({m.date, m.time, m.kind, m.code, name, m.change, m.before, m.after, m.price,
                               m.document, m.reason});
        // A change of 5 adds 5 to in, and -3 adds 3 to out; text that is not a whole number is
        // listed but not counted.
        if (const auto change = numbers::parseWhole(m.change))
            (*change > 0 ? report.in : report.out) += *change > 0 ? *change : -qint64(*change);
    }
    return report;
}

} // namespace movementreport
