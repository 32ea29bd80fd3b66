/*
 * Ties a report row to the journal copy held in the state and strikes out its sale in storage.
 * strikeOut reads the copy directly at the position, so the position has to pass strikablePosition
 * first.
 */
#include "reports/strike_out.h"

#include "store/app_state.h"
#include "store/sales_journal.h"
#include "store/storage.h"

namespace salesreport {

std::optional<qint32> strikablePosition(const AppState& s, std::optional<qint32> position, quint64 generation)
{
    if (!position || generation != s.SaleRows.generation || *position >= s.SaleRows.count())
        return std::nullopt;
    return position;
}

void strikeOut(const AppState& s, qint32 position)
{
    const SaleRecord read = salesjournal::decodeRecord(s.SaleRows.records.constData() +
                                                       qsizetype(position) * salesjournal::RecordSize);
    s.storage().strikeOutSale(position, read);
}

} // namespace salesreport
