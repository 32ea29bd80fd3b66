#pragma once

#include <QByteArray>
#include <QtGlobal>

// The sales report's copy of the whole journal, by position. Kept as the journal's own records so that
// a journal of millions of sales costs no more memory than its file.
struct SaleRowTable
{
    QByteArray records;     // whole 97-byte journal records, in file order
    quint64 generation = 0; // advanced whenever the copy is replaced or cut back

    qsizetype count() const;
    // One empty entry, as before the first build.
    void reset();
};
