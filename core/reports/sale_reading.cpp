#include "reports/sale_reading.h"

#include "reports/record_text.h"
#include "store/cp1251.h"
#include "store/numbers.h"
#include "store/work_progress.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <tuple>

namespace salereading {

namespace {

using Date = std::tuple<int, int, int>; // year, month, day: compared in that order

Date dateOf(const QDate& d)
{
    return {d.year(), d.month(), d.day()};
}

// shownValue of the purchase totals, remembered: the same goods sold again give the same total.
class ShownValues
{
public:
    double operator()(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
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

static constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal text: an optional minus, up to 15 digits and at most one comma, as the journal's
// numbers are written.
struct Decimal
{
    std::uint64_t digits; // as a whole number
    int decimals;
    bool negative;

    // As recordtext::number reads the same text.
    double value() const
    {
        const double v = double(digits) / Tens[decimals];
        return negative ? -v : v;
    }
};

std::optional<Decimal> plainDecimal(recordtext::Field text)
{
    int i = 0;
    const bool negative = text.size > 0 && text.data[0] == '-';
    if (negative)
        ++i;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (; i < text.size; ++i) {
        const char c = text.data[i];
        if (c == ',' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && count < 15) {
            digits = digits * 10 + std::uint64_t(c - '0');
            ++count;
            if (decimals >= 0)
                ++decimals;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    return Decimal{digits, std::max(decimals, 0), negative};
}

// The number of a field, read once: plain decimals the quick way, remembered for shownProduct.
std::optional<double> numberOf(recordtext::Field text, std::optional<Decimal>& plain)
{
    plain = plainDecimal(text);
    return plain ? std::optional<double>(plain->value()) : recordtext::number(text);
}

std::optional<double> shownProduct(const Decimal& x, const Decimal& y)
{
    // The product of two plain decimals is a decimal of their digits' product. Below 10^15 it has at
    // most 15 digits, and the double product, off by three roundings at most, lies nearer to it than
    // to any other text of 15 digits: it is the text shown, and reading it back is one division.
    constexpr std::uint64_t Limit = 1'000'000'000'000'000;
    if (x.decimals + y.decimals >= int(std::size(Tens)))
        return std::nullopt;
    if (x.digits != 0 && y.digits >= Limit / x.digits)
        return std::nullopt;
    const double value = double(x.digits * y.digits) / Tens[x.decimals + y.decimals];
    return x.negative != y.negative ? -value : value;
}

// The figures of a record whose Sum reads as `sum`; with `shownPurchase`, also the shown value of the
// purchase total when it can be had without writing it out.
std::optional<Figures> figuresOf(const char* record, double sum, std::optional<double>* shownPurchase)
{
    std::optional<Decimal> plainQty, plainPrice;
    const auto qty = numberOf(recordtext::field(record, journalrecord::Qty), plainQty);
    const auto purchasePrice = numberOf(recordtext::field(record, journalrecord::PurchasePrice), plainPrice);
    if (!qty || !purchasePrice)
        return std::nullopt;
    const double purchase = *qty * *purchasePrice;
    // A zero purchase total gives no profitability; an overflow gives no number to show.
    if (purchase == 0 || !std::isfinite(purchase))
        return std::nullopt;
    const double profit = sum - purchase;
    const double profitability = numbers::roundHalfEven(sum / purchase * 100);
    if (!std::isfinite(profit) || !std::isfinite(profitability))
        return std::nullopt;
    if (shownPurchase && plainQty && plainPrice)
        *shownPurchase = shownProduct(*plainQty, *plainPrice);
    return Figures{purchase, profit, profitability};
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Day, month and year of a date text as DD.MM.YYYY, read from characters 1-2, 4-5 and 7-10.
std::optional<Date> dateIn(recordtext::Field date)
{
    const char* d = date.data;
    if (date.size >= 10 && isDigit(d[0]) && isDigit(d[1]) && isDigit(d[3]) && isDigit(d[4]) &&
        isDigit(d[6]) && isDigit(d[7]) && isDigit(d[8]) && isDigit(d[9])) {
        const auto digit = [d](int i) { return d[i] - '0'; };
        return Date{digit(6) * 1000 + digit(7) * 100 + digit(8) * 10 + digit(9), digit(3) * 10 + digit(4),
                    digit(0) * 10 + digit(1)};
    }
    // Anything else the general way: a minus, a short text.
    const auto day = recordtext::whole(recordtext::mid(date, 0, 2));
    const auto month = recordtext::whole(recordtext::mid(date, 3, 2));
    const auto year = recordtext::whole(recordtext::mid(date, 6, 4));
    if (!day || !month || !year)
        return std::nullopt;
    return Date{*year, *month, *day};
}

} // namespace

double shownValue(double v)
{
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double back = v;
    std::from_chars(buf, written.ptr, back);
    return back;
}

std::optional<double> shownProduct(recordtext::Field a, recordtext::Field b)
{
    const auto x = plainDecimal(a);
    const auto y = plainDecimal(b);
    if (!x || !y)
        return std::nullopt;
    return shownProduct(*x, *y);
}

std::optional<Figures> figures(const char* record)
{
    const auto sum = recordtext::number(recordtext::field(record, journalrecord::Sum));
    if (!sum)
        return std::nullopt;
    return figures(record, *sum);
}

std::optional<Figures> figures(const char* record, double sum)
{
    return figuresOf(record, sum, nullptr);
}

std::optional<qsizetype> read(const QByteArray& records, const Filter& filter,
                              const std::function<void(const Sale&)>& onSale)
{
    // A step at a time, so that a long read shows its progress and can be stopped. Stopped by the
    // user: the caller sees it in work::stopped() and drops what was read.
    const qsizetype count = records.size() / RecordSize;
    work::expect(count);
    for (qsizetype from = 0; from < count; from += work::RecordsPerStep) {
        if (!work::advance(from == 0 ? 0 : work::RecordsPerStep))
            return std::nullopt;
        if (const auto stoppedAfter =
                read(records, from, std::min(count, from + work::RecordsPerStep), filter, onSale))
            return stoppedAfter;
    }
    return std::nullopt;
}

std::optional<qsizetype> read(const QByteArray& records, qsizetype from, qsizetype to, const Filter& filter,
                              const std::function<void(const Sale&)>& onSale)
{
    const Date start = dateOf(filter.start);
    const Date end = dateOf(filter.end);
    ShownValues shown;
    // A group text the journal cannot hold matches no record.
    const bool groupStorable = cp1251::representable(filter.group) == filter.group;
    const QByteArray group = cp1251::encode(filter.group);
    const char* const base = records.constData();
    for (qsizetype p = from; p < to; ++p) {
        const char* record = base + p * RecordSize;
        const recordtext::Field date = recordtext::field(record, journalrecord::SaleDate);
        if (date.size > 0 && date.data[0] == '_')
            continue;
        const auto at = dateIn(date);
        if (!at)
            return p + 1;
        if (*at < start || *at > end)
            continue;
        if (filter.selectedGroupOnly &&
            (!groupStorable ||
             !recordtext::equals(recordtext::field(record, journalrecord::Category), group)))
            continue;

        std::optional<Decimal> plainSum;
        const auto sum = numberOf(recordtext::field(record, journalrecord::Sum), plainSum);
        if (!sum)
            continue;
        const auto [year, month, day] = *at;
        Sale sale{p, year, month, day, *sum};
        std::optional<double> shownPurchase;
        if (const auto f = figuresOf(record, *sum, &shownPurchase)) {
            sale.listed = true;
            sale.purchase = f->purchase;
            sale.profit = f->profit;
            sale.profitability = f->profitability;
            // Each row's difference first, then the running total: adding the sum and then taking the
            // purchase off would leave rounding residue (0,1 - 0,2 and 100 - 100 would give
            // -0,0999999999999943 instead of -0,1).
            sale.profitShare = *sum - (shownPurchase ? *shownPurchase : shown(f->purchase));
        }
        onSale(sale);
    }
    return std::nullopt;
}

} // namespace salereading
