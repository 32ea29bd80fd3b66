/*
 * Adds up the journal's sales by calendar day. The day list is filled first, one entry per date,
 * so salereading::read's callback can find a sale's day by index.
 */
#include "reports/sales_series.h"

#include "reports/sale_reading.h"
#include "reports/sales_report_build.h"

namespace salesseries {

Series build(const std::optional<QByteArray>& journal, const QDate& start, const QDate& end)
{
    Series series;
    if (start > end) {
        series.messages << salesreport::StartAfterEndMessage;
        return series;
    }
    const qint64 first = start.toJulianDay();
    for (QDate d = start; d <= end; d = d.addDays(1))
        series.days.push_back({d});
    if (!journal) {
        series.messages << salesreport::NoJournalMessage;
        // The days stay in the result with zero amounts.
        return series;
    }
    const auto stopped =
        salereading::read(*journal, {start, end, false, QString()}, [&](const salereading::Sale& sale) {
            // A date text such as 31.02 lies in the range by its digits but on no day of the calendar.
            const QDate at(sale.year, sale.month, sale.day);
            if (!at.isValid())
                return;
            // The index is the distance from the start: for a range from 1 March, a sale on 4
            // March goes to entry 3.
            Day& day = series.days[size_t(at.toJulianDay() - first)];
            day.revenue += sale.sum;
            if (sale.listed)
                day.profit += sale.profitShare;
        });
    // Days summed before the reading stopped keep their amounts.
    if (stopped)
        series.messages << salesreport::NoJournalMessage;
    return series;
}

Series build(const QString& dataDir, const QDate& start, const QDate& end)
{
    return build(salesjournal::readRecords(dataDir), start, end);
}

} // namespace salesseries
