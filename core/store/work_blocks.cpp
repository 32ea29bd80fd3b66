#include "store/work_blocks.h"

#include "store/processors.h"
#include "store/work_progress.h"

#include <algorithm>
#include <atomic>

namespace work {

bool inBlocks(qint64 count, qint64 size, size_t threads,
              const std::function<void(qint64 begin, qint64 end)>& block)
{
    const qint64 blocks = (count + size - 1) / size;
    expect(count);
    std::atomic<qint64> next{0};
    std::atomic<qint64> done{0};
    std::atomic<bool> stop{false};
    const size_t parts = blocks >= 4 ? partsFor(threads) : 1;
    // The tally is the calling thread's: it counts before each block it takes, so that a stop is heard
    // however few blocks are left to it, and once all are done.
    qint64 counted = 0;
    const auto tell = [&] {
        const qint64 now = done.load();
        if (!advance(now - counted))
            stop = true;
        counted = now;
    };
    onThreads(parts, [&](size_t part) {
        while (true) {
            if (part == 0)
                tell();
            if (stop.load(std::memory_order_relaxed))
                break;
            const qint64 b = next.fetch_add(1);
            if (b >= blocks)
                break;
            const qint64 begin = b * size;
            const qint64 end = std::min(count, begin + size);
            block(begin, end);
            done += end - begin;
        }
    });
    if (!stop)
        tell();
    return !stop && !stopped();
}

} // namespace work
