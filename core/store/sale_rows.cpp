/*
 * Derives the row count from the byte length, so a reset table, holding one zeroed record, counts
 * 1.
 */
#include "store/sale_rows.h"

#include "store/sales_journal.h"

qsizetype SaleRowTable::count() const
{
    return records.size() / salesjournal::RecordSize;
}

void SaleRowTable::reset()
{
    records = QByteArray(salesjournal::RecordSize, '\0');
    ++generation;
}
