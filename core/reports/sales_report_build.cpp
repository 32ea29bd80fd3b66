#include "reports/sales_report_build.h"

#include "reports/record_text.h"
#include "reports/sale_reading.h"
#include "store/numbers.h"
#include "store/processors.h"
#include "store/sales_journal.h"
#include "store/storage.h"
#include "store/work_progress.h"

#include <utility>

#include <algorithm>
#include <atomic>

namespace salesreport {

namespace {

using namespace salereading;

// The records read at a time by one thread: enough that a second thread saves more than it costs.
constexpr qsizetype PartRecords = 32768;

// What one part of the journal adds: the sums of its counted sales and the profit shares and
// positions of its listed ones, in journal order.
struct Part
{
    std::vector<double> sums;
    std::vector<double> profitShares;
    std::vector<qint32> positions;
    std::optional<qsizetype> stoppedAfter;
};

Part readPart(const QByteArray& records, qsizetype from, qsizetype to, const Filter& filter)
{
    Part part;
    part.sums.reserve(size_t(to - from));
    part.profitShares.reserve(size_t(to - from));
    part.positions.reserve(size_t(to - from));
    part.stoppedAfter = read(records, from, to, filter, [&](const Sale& sale) {
        part.sums.push_back(sale.sum);
        if (!sale.listed)
            return;
        part.profitShares.push_back(sale.profitShare);
        part.positions.push_back(qint32(sale.position));
    });
    return part;
}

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
    // Without its copy of the journal (let go while the window is closed) a row has no texts.
    if ((qsizetype(r.position) + 1) * RecordSize > records.size())
        return {};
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
        const qsizetype count = report.records.size() / RecordSize;
        // Parts of the journal are read side by side; the totals are then added up in journal order,
        // so that they come out to the last bit as one pass would give them.
        // Each thread takes the next part not yet taken, this one too: on a busy machine a thread that
        // starts late finds the work done rather than keeping the rest waiting.
        const size_t parts = size_t((count + PartRecords - 1) / PartRecords);
        // Counted as a whole: the threads read too fast between two looks at the progress to stop them.
        work::expect(count);
        if (!work::advance(0))
            return report;
        std::vector<Part> read(parts);
        std::atomic<size_t> next{0};
        onThreads(partsFor(parts), [&](size_t) {
            for (size_t k = next++; k < parts; k = next++) {
                const qsizetype from = qsizetype(k) * PartRecords;
                read[k] = readPart(report.records, from, std::min(count, from + PartRecords), filter);
            }
        });
        if (!work::advance(count))
            return report;
        size_t listed = 0;
        for (const Part& part : read)
            listed += part.positions.size();
        report.rows.reserve(listed);
        std::optional<qsizetype> stoppedAfter;
        for (Part& part : read) {
            for (const double sum : part.sums)
                revenue += sum;
            for (const double share : part.profitShares)
                profitTotal += share;
            for (const qint32 position : part.positions)
                report.rows.push_back({position});
            stoppedAfter = part.stoppedAfter;
            part = Part();
            if (stoppedAfter)
                break;
        }
        if (stoppedAfter) {
            // Reading stops at a record whose date is not a date; the copy keeps the records read up to it.
            report.messages << NoJournalMessage;
            report.records.truncate(*stoppedAfter * RecordSize);
        }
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

Report rebuildStruckOut(SaleRowTable& saleRows, qint32 position, const Query& query)
{
    QByteArray records = std::move(saleRows.records);
    saleRows.records = QByteArray();
    if (position >= 0 && position < records.size() / RecordSize) {
        char* record = records.data() + qsizetype(position) * RecordSize;
        SaleRecord marked = salesjournal::decodeRecord(record);
        marked.SaleDate = salesjournal::strikeOutMark(marked.SaleDate);
        const QByteArray bytes = salesjournal::encodeRecord(marked);
        std::copy(bytes.begin(), bytes.end(), record);
    }
    Report report = build(std::move(records), query);
    saleRows.records = report.records;
    ++saleRows.generation;
    report.generation = saleRows.generation;
    return report;
}

} // namespace salesreport
