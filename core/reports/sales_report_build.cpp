#include "reports/sales_report_build.h"

#include "reports/record_text.h"
#include "reports/sale_reading.h"
#include "store/numbers.h"
#include "store/sales_journal.h"
#include "store/storage.h"
#include "store/work_progress.h"

#include <utility>

namespace salesreport {

namespace {

using namespace salereading;

QString totalText(double value, const QString& currency)
{
    return numbers::general(value) + u' ' + currency;
}

} // namespace

QStringList headers()
{
    return {QStringLiteral("Дата"),         QStringLiteral("Тип"),    QStringLiteral("Код"),
            QStringLiteral("Наименование"), QStringLiteral("Кол-во"), QStringLiteral("Цена"),
            QStringLiteral("Сумма"),        QStringLiteral("Зак"),    QStringLiteral("Приб."),
            QStringLiteral("Рент.")};
}

QString Report::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const Row& r = rows[size_t(row)];
    const char* record = records.constData() + qsizetype(r.position) * RecordSize;
    auto text = [&](const journalrecord::Field& f) {
        return recordtext::decode(recordtext::field(record, f));
    };
    switch (column) {
    case 0:
        return text(journalrecord::SaleDate);
    case 1:
        return text(journalrecord::Category);
    case 2:
        return text(journalrecord::Code);
    case 3:
        return text(journalrecord::Name);
    case 4:
        return text(journalrecord::Qty);
    case 5:
        return text(journalrecord::Price);
    case 6:
        return text(journalrecord::Sum);
    default:
        break;
    }
    // A listed record's numbers always give its figures.
    const auto figures = salereading::figures(record);
    if (!figures)
        return {};
    switch (column) {
    case 7:
        return numbers::general(figures->purchase);
    case 8:
        return numbers::general(figures->profit);
    case 9:
        return numbers::general(figures->profitability) + u'%';
    default:
        return {};
    }
}

Report build(std::optional<QByteArray> journal, const Query& query)
{
    Report report;
    if (query.start > query.end)
        report.messages << StartAfterEndMessage;

    double revenue = 0;
    double profitTotal = 0;
    if (!journal) {
        report.messages << NoJournalMessage;
    } else {
        report.records = std::move(*journal);
        const Filter filter{query.start, query.end, query.selectedGroupOnly, query.group};
        report.rows.reserve(size_t(report.records.size() / RecordSize));
        const auto stoppedAfter = read(report.records, filter, [&](const Sale& sale) {
            revenue += sale.sum;
            if (!sale.listed)
                return;
            report.rows.push_back({qint32(sale.position)});
            profitTotal += sale.profitShare;
        });
        if (stoppedAfter) {
            // Reading stops at a record whose date is not a date; the copy keeps the records read up to it.
            report.messages << NoJournalMessage;
            report.records.truncate(*stoppedAfter * RecordSize);
        }
        // A narrow range lists few of the records reserved for.
        if (report.rows.capacity() > 2 * report.rows.size())
            report.rows.shrink_to_fit();
    }
    report.profitText = totalText(profitTotal, query.currency);
    report.revenueText = totalText(revenue, query.currency);
    return report;
}

Report build(const Storage& storage, SaleRowTable& saleRows, const Query& query)
{
    // Kept until the new build is complete: a build the user stops leaves the former copy in place.
    QByteArray former = std::exchange(saleRows.records, QByteArray());
    Report report = build(storage.readJournal(), query);
    if (work::stopped()) {
        saleRows.records = std::move(former);
        return {};
    }
    former = QByteArray();
    saleRows.records = report.records;
    ++saleRows.generation;
    report.generation = saleRows.generation;
    return report;
}

} // namespace salesreport
