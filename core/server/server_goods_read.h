#pragma once

#include "store/goods_item.h"

#include <QSqlDatabase>
#include <future>
#include <optional>
#include <vector>

// Every goods item of the server in code order, each row's texts joined by the server into one: the
// driver's cost for each value of 111,000 rows of eleven is more than the rest of a start-up.
namespace servergoods {

// The items of codes 1 .. n. Nothing when the codes are not dense from 1, or when a text holds the
// separator, so that a row's text cannot be split back: the caller reads the rows then. Throws
// SkladixError when the statement fails.
std::optional<std::vector<GoodsItem>> readAll(const QSqlDatabase& db);
// The same over connections of its own, made with these libpq keywords, for a worker thread, every
// range in one snapshot taken once `ready` is (when given). Nothing also when the server cannot be
// reached or a statement fails.
std::optional<std::vector<GoodsItem>> readAllApart(const QString& options,
                                                   const std::shared_future<void>& ready = {});

} // namespace servergoods
