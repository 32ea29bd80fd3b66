#include "reports/sale_reading.h"

#include "reports/record_text.h"
#include "store/cp1251.h"
#include "store/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace salereading {

namespace {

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
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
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

} // namespace

std::optional<qsizetype> read(const QByteArray& records, const Filter& filter,
                              const std::function<void(const Sale&)>& onSale)
{
    const Date start = dateOf(filter.start);
    const Date end = dateOf(filter.end);
    ShownValues shown;
    // A group text the journal cannot hold matches no record.
    const bool groupStorable = cp1251::representable(filter.group) == filter.group;
    const QByteArray group = cp1251::encode(filter.group);
    const qsizetype count = records.size() / RecordSize;
    const char* const base = records.constData();
    for (qsizetype p = 0; p < count; ++p) {
        const char* record = base + p * RecordSize;
        const recordtext::Field date = recordtext::field(record, journalrecord::SaleDate);
        if (date.size > 0 && date.data[0] == '_')
            continue;
        const auto day = recordtext::whole(recordtext::mid(date, 0, 2));
        const auto month = recordtext::whole(recordtext::mid(date, 3, 2));
        const auto year = recordtext::whole(recordtext::mid(date, 6, 4));
        if (!day || !month || !year)
            return p + 1;
        const Date at{*year, *month, *day};
        if (at < start || at > end)
            continue;
        if (filter.selectedGroupOnly &&
            (!groupStorable ||
             !recordtext::equals(recordtext::field(record, journalrecord::Category), group)))
            continue;

        const auto sum = recordtext::number(recordtext::field(record, journalrecord::Sum));
        if (!sum)
            continue;
        Sale sale{p, *year, *month, *day, *sum};
        const auto qty = recordtext::number(recordtext::field(record, journalrecord::Qty));
        const auto purchasePrice =
            recordtext::number(recordtext::field(record, journalrecord::PurchasePrice));
        if (qty && purchasePrice) {
            const double purchase = *qty * *purchasePrice;
            // A zero purchase total gives no profitability; an overflow gives no number to show.
            if (purchase != 0 && std::isfinite(purchase)) {
                const double profit = *sum - purchase;
                const double profitability = numbers::roundHalfEven(*sum / purchase * 100);
                if (std::isfinite(profit) && std::isfinite(profitability)) {
                    sale.listed = true;
                    sale.purchase = purchase;
                    sale.profit = profit;
                    sale.profitability = profitability;
                    // Each row's difference first, then the running total: adding the sum and then
                    // taking the purchase off would leave rounding residue (0,1 - 0,2 and 100 - 100
                    // would give -0,0999999999999943 instead of -0,1).
                    sale.profitShare = *sum - shown(purchase);
                }
            }
        }
        onSale(sale);
    }
    return std::nullopt;
}

} // namespace salereading
