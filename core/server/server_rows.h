#pragma once

#include "store/goods_item.h"
#include "store/movement.h"
#include "store/sale_record.h"

#include <QSqlDatabase>
#include <optional>
#include <vector>

// Rows of the server's tables for the changes that many goods take together: read and written
// inside a transaction the caller holds.
namespace serverrows {

// What a goods record holds of an item: the texts cut to their fields' widths and to the code page.
GoodsItem asStored(const GoodsItem& item);

// The stored item of the code, its row locked until the transaction ends; nothing when there is none.
std::optional<GoodsItem> lockGoods(const QSqlDatabase& db, qint32 code);
// The item stored at its code, with the goods count of all tills.
void storeGoods(const QSqlDatabase& db, qint32 code, const GoodsItem& item);
void insertGoods(const QSqlDatabase& db, qint32 code, const GoodsItem& item, qint32 storedCount);

// Appended after the rows there are; the journal must be locked, as sales lock it.
void appendJournal(const QSqlDatabase& db, const std::vector<SaleRecord>& records);
void appendMovements(const QSqlDatabase& db, const std::vector<Movement>& movements);
void appendReceivings(const QSqlDatabase& db, const std::vector<ReceivingLine>& lines);
std::vector<ReceivingLine> receivings(const QSqlDatabase& db);

} // namespace serverrows
