/*
 * Turns the fixed-width records of the sales journal into the rows and totals of the sales report.
 * One build filters the records by date and group, and stores for a row only its record's position
 * and the computed numbers. Report::cell decodes the other columns from the record bytes when
 * asked, so the report must keep those bytes with the positions unchanged. The other build reads
 * the journal from the data folder and leaves the same bytes and generation number in the caller's
 * table.
 */
#include "reports/sales_report_build.h"

#include "reports/record_text.h"
#include "store/cp1251.h"
#include "store/numbers.h"
#include "store/sales_journal.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <tuple>

namespace salesreport {

namespace {

using namespace salesjournal;

// Each field starts where the one before it ends, so changing one width or the order moves all the
// later offsets.
constexpr int SaleDateAt = 0;
constexpr int CategoryAt = SaleDateAt + SaleDateWidth;
constexpr int NameAt = CategoryAt + CategoryWidth;
constexpr int QtyAt = NameAt + NameWidth;
constexpr int PriceAt = QtyAt + QtyWidth;
constexpr int SumAt = PriceAt + PriceWidth;
constexpr int CodeAt = SumAt + SumWidth;
constexpr int PurchasePriceAt = CodeAt + CodeWidth;

using Date = std::tuple<int, int, int>; // year, month, day: compared in that order

Date dateOf(const QDate& d)
{
    return {d.year(), d.month(), d.day()};
}

// The value that the general number form of v reads back as: the profit total is made from the
// texts the grid shows, and this gives the same number without writing every text out.
double shownValue(double v)
{
    char buf[64];
    // 14 digits after the point make 15 significant ones: 0.30000000000000004 is written as
    // 3.00000000000000e-01 and read back as 0.3.
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    // from_chars leaves its target alone on failure, so v itself is then returned.
    double back = v;
    std::from_chars(buf, written.ptr, back);
    return back;
}

// shownValue of the purchase totals, remembered: the same goods sold again give the same total.
class ShownValues
{
public:
    double operator()(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // Each value has one possible slot. Two values that meet in a slot replace each other,
        // which costs a new calculation but never gives a wrong result, as the full bits are
        // compared.
        Slot& slot = m_slots[(bits ^ (bits >> 29) ^ (bits >> 47)) % m_slots.size()];
        if (!slot.used || slot.bits != bits)
            slot = {true, bits, shownValue(v)};
        return slot.shown;
    }

private:
    struct Slot
    {
        bool used = false;
        std::uint64_t bits = 0;
        double shown = 0;
    };
    std::array<Slot, 512> m_slots{};
};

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

// Columns 0 to 6 are texts from the record, in the order of headers() and not of the record; 7 to
// 9 are computed numbers. A row or column out of range gives an empty text.
QString Report::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const Row& r = rows[size_t(row)];
    // The position is widened before multiplying, so the byte offset is not limited to 32 bits.
    const char* record = records.constData() + qsizetype(r.position) * RecordSize;
    auto text = [&](int offset, int width) {
        return recordtext::decode(recordtext::field(record, offset, width));
    };
    switch (column) {
    case 0:
        return text(SaleDateAt, SaleDateWidth);
    case 1:
        return text(CategoryAt, CategoryWidth);
    case 2:
        return text(CodeAt, CodeWidth);
    case 3:
        return text(NameAt, NameWidth);
    case 4:
        return text(QtyAt, QtyWidth);
    case 5:
        return text(PriceAt, PriceWidth);
    case 6:
        return text(SumAt, SumWidth);
    case 7:
        return numbers::general(r.purchase);
    case 8:
        return numbers::general(r.profit);
    case 9:
        return numbers::general(r.profitability) + u'%';
    default:
        return {};
    }
}

Report build(std::optional<QByteArray> journal, const Query& query)
{
    Report report;
    const Date start = dateOf(query.start);
    const Date end = dateOf(query.end);
    // The build goes on after this message: no date can lie in such a range, so there are no rows
    // and both totals are 0.
    if (start > end)
        report.messages << StartAfterEndMessage;

    double revenue = 0;
    double profitTotal = 0;
    ShownValues shown;
    if (!journal) {
        report.messages << NoJournalMessage;
    } else {
        report.records = std::move(*journal);
        // A group text the journal cannot hold matches no record.
        const bool groupStorable = cp1251::representable(query.group) == query.group;
        const QByteArray group = cp1251::encode(query.group);
        // The division drops an incomplete record at the end.
        const qsizetype count = report.records.size() / RecordSize;
        const char* const base = report.records.constData();
        for (qsizetype p = 0; p < count; ++p) {
            const char* record = base + p * RecordSize;
            const recordtext::Field date = recordtext::field(record, SaleDateAt, SaleDateWidth);
            // Passed over before its date is parsed, so such a record cannot end the reading
            // below.
            if (date.size > 0 && date.data[0] == '_')
                continue;
            // Digits are taken from dd.mm.yyyy by position. The calendar is not checked, so 31.02
            // counts as a date between 01.02 and 01.03.
            const auto day = recordtext::whole(recordtext::mid(date, 0, 2));
            const auto month = recordtext::whole(recordtext::mid(date, 3, 2));
            const auto year = recordtext::whole(recordtext::mid(date, 6, 4));
            if (!day || !month || !year) {
                // Reading stops here; the copy keeps the records read up to this one.
                report.messages << NoJournalMessage;
                report.records.truncate((p + 1) * RecordSize);
                // Truncating may move the bytes that base points to, so the loop must not go on.
                break;
            }
            const Date at{*year, *month, *day};
            if (at < start || at > end)
                continue;
            if (query.selectedGroupOnly &&
                (!groupStorable ||
                 !recordtext::equals(recordtext::field(record, CategoryAt, CategoryWidth), group)))
                continue;

            const auto sum = recordtext::number(recordtext::field(record, SumAt, SumWidth));
            if (!sum)
                continue;
            // Added before the quantity and purchase price are checked: a sale of 100 with an
            // unreadable quantity raises the revenue by 100 but gets no row and no profit.
            revenue += *sum;
            const auto qty = recordtext::number(recordtext::field(record, QtyAt, QtyWidth));
            const auto purchasePrice =
                recordtext::number(recordtext::field(record, PurchasePriceAt, PurchasePriceWidth));
            if (!qty || !purchasePrice)
                continue;
            const double purchase = *qty * *purchasePrice;
            // A zero purchase total gives no profitability; an overflow gives no number to show.
            if (purchase == 0 || !std::isfinite(purchase))
                continue;
            // Quantity 2 at a purchase price of 40 makes 80; sold for 100, it gives profit 20 and
            // profitability 125, the sale as a percentage of the purchase.
            const Row row{qint32(p), purchase, *sum - purchase,
                          numbers::roundHalfEven(*sum / purchase * 100)};
            if (!std::isfinite(row.profit) || !std::isfinite(row.profitability))
                continue;
            report.rows.push_back(row);
            // The total subtracts the purchase as column 7 shows it, while row.profit uses the
            // unrounded value.
            profitTotal += *sum - shown(purchase);
        }
    }
    report.profitText = totalText(profitTotal, query.currency);
    report.revenueText = totalText(revenue, query.currency);
    return report;
}

Report build(const QString& dataDir, SaleRowTable& saleRows, const Query& query)
{
    // Lets go of the table's previous records before the new ones are read.
    saleRows.records = QByteArray();
    Report report = build(salesjournal::readRecords(dataDir), query);
    // Taken from the finished report, so a cut after an unreadable date applies here too and the
    // row positions fit both.
    saleRows.records = report.records;
    // Equal numbers in a report and the table mean that both come from the same build.
    ++saleRows.generation;
    report.generation = saleRows.generation;
    return report;
}

} // namespace salesreport
