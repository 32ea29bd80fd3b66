#pragma once

#include "store/storage.h"

#include <QSqlDatabase>
#include <memory>

// The server's changes of many goods at once, each one transaction: the rows are locked and
// compared with what this till read of them. An item changed elsewhere in other texts takes the
// change on top; one changed in the same text refuses the whole change, and the table shows it as
// stored now.
namespace servergoods {

std::unique_ptr<Storage::GoodsRewrite> rewriteBatch(const QSqlDatabase& db, AppState& state);
void changeStock(const QSqlDatabase& db, AppState& state, const Storage::StockChange& change);
void importGoods(const QSqlDatabase& db, AppState& state, const Storage::GoodsImport& goods);

} // namespace servergoods
