/*
 * Sums the journal's sales into one revenue and profit figure per calendar day, and prepares the
 * texts and the amount axis for showing them. The days of the range are laid out first; the shared
 * sale reading then calls back for each counted sale, which is added to its day by index.
 */
#include "reports/sales_series.h"

#include "reports/sale_reading.h"
#include "reports/sales_report_build.h"
#include "reports/sales_series_texts.h"
#include "store/numbers.h"
#include "store/storage.h"

#include <algorithm>
#include <cmath>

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
    if (!journal)
        return series;
    const auto onSale = [&](const salereading::Sale& sale) {
        // A date text such as 31.02 lies in the range by its digits but on no day of the calendar.
        const QDate at(sale.year, sale.month, sale.day);
        if (!at.isValid()) {
            ++series.skipped;
            return;
        }
        // The days are consecutive from start, so the difference of Julian days is the index: a
        // sale three days after start lands in days[3]. The filter given to the reading keeps the
        // index within the range.
        Day& day = series.days[size_t(at.toJulianDay() - first)];
        day.revenue += sale.sum;
        if (sale.listed)
            day.profit += sale.profitShare;
    };
    // The reading stops at a record whose date is not a date; go on after that record.
    qsizetype from = 0;
    const qsizetype count = journal->size() / salesjournal::RecordSize;
    while (from < count) {
        // A view without a copy; it relies on the journal's bytes staying in place during this
        // pass.
        const QByteArray rest =
            QByteArray::fromRawData(journal->constData() + from * salesjournal::RecordSize,
                                    (count - from) * salesjournal::RecordSize);
        const auto stopped = salereading::read(rest, {start, end, false, QString()}, onSale);
        if (!stopped)
            break;
        ++series.skipped;
        // The count is relative to rest, so it is added to from, not assigned.
        from += *stopped;
    }
    return series;
}

Series build(const Storage& storage, const QDate& start, const QDate& end)
{
    return build(storage.readJournal(), start, end);
}

QString skippedText(int skipped)
{
    return skipped > 0 ? charttexts::Skipped.arg(skipped) : QString();
}

QString dayText(const Day& day, const QString& currency)
{
    return day.date.toString(QStringLiteral("dd.MM.yyyy")) + u'\n' + charttexts::Revenue +
           QStringLiteral(": ") + numbers::general(day.revenue) + u' ' + currency + u'\n' +
           charttexts::Profit + QStringLiteral(": ") + numbers::general(day.profit) + u' ' + currency;
}

Axis amountAxis(double low, double high)
{
    if (!(high > low))
        high = low + 1;
    // About five steps between the lowest and the highest value.
    const double rough = (high - low) / 5;
    const int exponent = int(std::floor(std::log10(rough)));
    const double power = std::pow(10.0, exponent);
    // Holds when rough exceeds 5 × power. For 0 to 1234, rough is 246.8 and power 100, so the step
    // is 500 and the axis runs to 1500 with 4 ticks.
    double step = 10 * power;
    for (const double f : {1.0, 2.0, 5.0}) {
        if (f * power >= rough) {
            step = f * power;
            break;
        }
    }
    Axis axis;
    axis.min = std::floor(low / step) * step;
    axis.max = std::ceil(high / step) * step;
    axis.ticks = int(std::lround((axis.max - axis.min) / step)) + 1;
    // The small addition keeps a step such as 0.001 from gaining a decimal when its logarithm
    // comes out just under a whole number.
    axis.decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    return axis;
}

} // namespace salesseries
