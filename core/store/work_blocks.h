#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>

namespace work {

// Runs block(begin, end) over the records 0 .. count - 1 in blocks of `size`, each taken by whichever
// of up to `threads` threads is free next, for a long loop whose records may be done in any order and
// on any thread. The calling thread counts the records done to its current tally (see Tally) and, told
// to stop, the others stop once their blocks end. Few records go on the calling thread alone. True when
// every block was done; what a block threw (out of memory) is thrown here.
bool inBlocks(qint64 count, qint64 size, size_t threads,
              const std::function<void(qint64 begin, qint64 end)>& block);

} // namespace work
