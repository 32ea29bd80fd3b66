/*
 * Reads, locks and writes rows of the goods, journal, movement and receiving tables inside a
 * transaction that the caller opens and commits. Before a write, the texts go through the file
 * record's encoding and back, so the columns hold what a file record would. Appends number their
 * rows onward from the table's row count, which needs positions without gaps and no other writer
 * meanwhile.
 */
#include "server/server_rows.h"

#include "server/server_query.h"
#include "server/server_schema.h"
#include "stock/movement_log.h"
#include "stock/receiving_file.h"
#include "store/goods_file.h"
#include "store/goods_record.h"
#include "store/sales_journal.h"

#include <QSqlQuery>

using serverdb::run;
using serverdb::single;

namespace serverrows {

namespace {

// In the order of goodsrecord::Fields, which must be that of GoodsColumns. Callers add the code,
// and for an insert the stored count, at the end.
QVariantList goodsValues(const GoodsItem& item)
{
    const GoodsItem stored = asStored(item);
    QVariantList values;
    for (const goodsrecord::Field& field : goodsrecord::Fields)
        values << stored.*field.slot;
    return values;
}

// A "?" for each value.
QString places(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The count serves as the next free position: three rows hold 0, 1 and 2, so the next is 3. It is
// right only while rows are never deleted singly.
qint64 rowsOf(const QSqlDatabase& db, const QString& table)
{
    return single(db, QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

} // namespace

GoodsItem asStored(const GoodsItem& item)
{
    // The count given is 0 because only the item is decoded again; the count is dropped.
    return goodsfile::decodeRecord(goodsfile::encodeRecord(item, 0).constData());
}

// FOR UPDATE makes any other transaction that would change the row wait, so the item returned is
// still the stored one when the caller writes it back with storeGoods.
std::optional<GoodsItem> lockGoods(const QSqlDatabase& db, qint32 code)
{
    QSqlQuery row = run(db,
                        QStringLiteral("SELECT %1 FROM skladix_goods WHERE code = ? FOR UPDATE")
                            .arg(serverschema::GoodsColumns),
                        {code});
    if (!row.next())
        return std::nullopt;
    GoodsItem item;
    int column = 0;
    for (const goodsrecord::Field& field : goodsrecord::Fields)
        item.*field.slot = row.value(column++).toString();
    return item;
}

// The stored count becomes the highest code plus one: 121 for codes 1 to 120. Each part of sets
// ends in a comma and a space, so stored_count follows it directly, and the code comes last in the
// values for the WHERE.
void storeGoods(const QSqlDatabase& db, qint32 code, const GoodsItem& item)
{
    QString sets;
    for (const QString& column : serverschema::GoodsColumns.split(QStringLiteral(", ")))
        sets += column + QStringLiteral(" = ?, ");
    run(db,
        QStringLiteral("UPDATE skladix_goods SET %1stored_count = (SELECT max(code) + 1 FROM skladix_goods) "
                       "WHERE code = ?")
            .arg(sets),
        goodsValues(item) << code);
}

void insertGoods(const QSqlDatabase& db, qint32 code, const GoodsItem& item, qint32 storedCount)
{
    run(db,
        QStringLiteral("INSERT INTO skladix_goods (%1, code, stored_count) VALUES (%2)")
            .arg(serverschema::GoodsColumns, places(12)),
        goodsValues(item) << code << storedCount);
}

void appendJournal(const QSqlDatabase& db, const std::vector<SaleRecord>& records)
{
    // Read once and counted on in the loop, so another writer between two inserts would take a
    // position this one is about to use.
    qint64 position = rowsOf(db, QStringLiteral("skladix_journal"));
    for (const SaleRecord& record : records) {
        const SaleRecord r = salesjournal::decodeRecord(salesjournal::encodeRecord(record).constData());
        run(db,
            QStringLiteral("INSERT INTO skladix_journal (position, %1) VALUES (%2)")
                .arg(serverschema::JournalColumns, places(9)),
            {position++, r.SaleDate, r.Category, r.Name, r.Qty, r.Price, r.Sum, r.Code, r.PurchasePrice});
    }
}

void appendMovements(const QSqlDatabase& db, const std::vector<Movement>& movements)
{
    qint64 position = rowsOf(db, QStringLiteral("skladix_movements"));
    for (const Movement& movement : movements) {
        const Movement m = movementlog::decodeRecord(movementlog::encodeRecord(movement).constData());
        run(db,
            QStringLiteral("INSERT INTO skladix_movements (position, %1) VALUES (%2)")
                .arg(serverschema::MovementColumns, places(11)),
            {position++, m.date, m.time, m.kind, m.code, m.change, m.before, m.after, m.price, m.document,
             m.reason});
    }
}

void appendReceivings(const QSqlDatabase& db, const std::vector<ReceivingLine>& lines)
{
    qint64 position = rowsOf(db, QStringLiteral("skladix_receivings"));
    // As Income.db keeps each line.
    for (const ReceivingLine& l : receivingfile::decodeAll(receivingfile::encode(lines)))
        run(db,
            QStringLiteral("INSERT INTO skladix_receivings (position, %1) VALUES (%2)")
                .arg(serverschema::ReceivingColumns, places(11)),
            {position++, l.number, l.date, l.time, l.supplier, l.supplierDocument, l.supplierDate, l.code,
             l.name, l.qty, l.price});
}

std::vector<ReceivingLine> receivings(const QSqlDatabase& db)
{
    std::vector<ReceivingLine> lines;
    QSqlQuery rows = run(db, QStringLiteral("SELECT %1 FROM skladix_receivings ORDER BY position")
                                 .arg(serverschema::ReceivingColumns));
    while (rows.next()) {
        ReceivingLine l;
        // In the order of ReceivingColumns, so that column n lands in fields[n].
        QString* fields[] = {&l.number,       &l.date, &l.time, &l.supplier, &l.supplierDocument,
                             &l.supplierDate, &l.code, &l.name, &l.qty,      &l.price};
        for (int column = 0; column < 10; ++column)
            *fields[column] = rows.value(column).toString();
        lines.push_back(std::move(l));
    }
    return lines;
}

} // namespace serverrows
