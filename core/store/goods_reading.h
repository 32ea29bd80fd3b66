#pragma once

#include "store/goods_item.h"

#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

class QFile;

namespace goodsfile {

// Appends the items of the first `count` records of the open file to the table, on several threads
// when there are many. Every read goes through the file module. False on a read error, or when the
// file holds fewer records than that; the table then holds some of them, partly filled. `threads`, when
// not 0, is how many threads read: the items are the same on any number.
// The pages of the new items are faulted in ahead on every thread, or as the items are made: the way
// for a read beside the event thread, whose own allocations would wait for the faults ahead.
enum class Faults { Ahead, AsMade };
bool readRecords(const QFile& file, qsizetype count, std::vector<GoodsItem>& table, unsigned threads = 0,
                 Faults faults = Faults::Ahead);

// Whether every one of the first `count` records of the open file has a category, read from their
// categories' length bytes on several threads; false also on a read error.
bool everyItemCategorised(const QFile& file, qsizetype count);

// Where records come from otherwise: up to size bytes at a position into data, read in order from the
// start; the count read, fewer only at the end, or nothing on a failure. Called by one thread.
using RecordSource = std::function<std::optional<qint64>(qint64 position, char* data, qint64 size)>;
bool readRecords(const RecordSource& source, qsizetype count, std::vector<GoodsItem>& table,
                 unsigned threads = 0, Faults faults = Faults::Ahead);

} // namespace goodsfile
