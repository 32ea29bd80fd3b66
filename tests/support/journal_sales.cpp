/*
 * Cuts the journal's bytes into records of fixed size and decodes each one, numbering them from 0
 * in file order.
 */
#include "support/journal_sales.h"

#include "store/sales_journal.h"

namespace journalsales {

std::optional<std::vector<PositionedSale>> read(const QString& dataDir)
{
    const auto bytes = salesjournal::readRecords(dataDir);
    if (!bytes)
        return std::nullopt;
    std::vector<PositionedSale> sales;
    // Whole division drops an incomplete record at the end. An empty journal gives an empty list,
    // unlike an unreadable one.
    const qsizetype count = bytes->size() / salesjournal::RecordSize;
    sales.reserve(size_t(count));
    for (qsizetype p = 0; p < count; ++p)
        sales.push_back(
            {qint32(p), salesjournal::decodeRecord(bytes->constData() + p * salesjournal::RecordSize)});
    return sales;
}

} // namespace journalsales
