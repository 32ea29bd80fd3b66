// The tally of a long piece of work: what the loops count, and how a stop reaches them.

#include "store/work_blocks.h"
#include "store/work_progress.h"
#include "support/stopping_watcher.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(WorkProgress, WithoutATallyNothingCountsAndNothingStops)
{
    EXPECT_TRUE(work::advance(5));
    EXPECT_TRUE(work::record(0));
    EXPECT_FALSE(work::stopped());
}

TEST(WorkProgress, AStopHoldsFromTheReportThatAskedForIt)
{
    const struct
    {
        int stopAt;
        std::vector<bool> answers; // of five counts
    } cases[] = {
        {0, {true, true, true, true, true}},
        {1, {false, false, false, false, false}},
        {3, {true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        StoppingWatcher watcher(c.stopAt);
        work::Tally tally(watcher, 100);
        std::vector<bool> answers;
        answers.reserve(5);
        for (int i = 0; i < 5; ++i)
            answers.push_back(work::advance(10));
        EXPECT_EQ(answers, c.answers) << c.stopAt;
        EXPECT_EQ(work::stopped(), c.stopAt > 0);
        // Nothing is counted for a work that stopped.
        EXPECT_EQ(watcher.reports.size(), size_t(c.stopAt > 0 ? c.stopAt : 5));
        EXPECT_EQ(watcher.reports.back(), std::make_pair(qint64(10 * watcher.reports.size()), qint64(100)));
    }
    EXPECT_FALSE(work::stopped());
}

TEST(WorkProgress, WorkThatMustFinishIsNotStopped)
{
    StoppingWatcher watcher(1);
    work::Tally tally(watcher, 10);
    tally.mustFinish();
    EXPECT_TRUE(work::advance(4));
    EXPECT_TRUE(work::advance(40));
    EXPECT_FALSE(work::stopped());
    // Counted past the total, the work is done, no more.
    EXPECT_EQ(watcher.reports.back(), std::make_pair(qint64(10), qint64(10)));
}

TEST(WorkProgress, RecordsAreCountedInStepsAndTheTotalGrowsAsWorkIsLearnt)
{
    StoppingWatcher watcher;
    work::Tally tally(watcher, 0);
    work::expect(3 * work::RecordsPerStep);
    for (qint64 i = 0; i < 3 * work::RecordsPerStep; ++i)
        ASSERT_TRUE(work::record(i));
    const qint64 total = 3 * work::RecordsPerStep;
    const std::vector<std::pair<qint64, qint64>> reports{
        {0, total}, {work::RecordsPerStep, total}, {2 * work::RecordsPerStep, total}};
    EXPECT_EQ(watcher.reports, reports);
}

TEST(WorkProgress, AnInnerTallyIsCurrentWhileItLives)
{
    StoppingWatcher outer;
    work::Tally outerTally(outer, 10);
    {
        StoppingWatcher inner(1);
        work::Tally innerTally(inner, 10);
        EXPECT_FALSE(work::advance(1));
        EXPECT_EQ(inner.reports.size(), 1u);
    }
    EXPECT_FALSE(work::stopped());
    EXPECT_TRUE(work::advance(2));
    EXPECT_EQ(outer.reports, (std::vector<std::pair<qint64, qint64>>{{2, 10}}));
}

// Every record is done once, whatever the count, and the tally hears of all of them.
TEST(WorkBlocks, EveryRecordOnceAndCounted)
{
    for (const qint64 count :
         {qint64(0), qint64(1), qint64(4095), qint64(4 * 4096), qint64(4 * 4096 + 1), qint64(100003)}) {
        std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
        StoppingWatcher watcher;
        const work::Tally tally(watcher, 0);
        EXPECT_TRUE(work::inBlocks(count, 4096, 8, [&](qint64 begin, qint64 end) {
            for (qint64 i = begin; i < end; ++i)
                ++seen[size_t(i)];
        }));
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const std::atomic<int>& n) { return n == 1; }))
            << count;
        EXPECT_EQ(tally.done(), count);
    }
}

namespace {

// Stops the work at its second report; till then the blocks of other threads wait, and after it they
// are slow, so that they cannot run through all the work while the stop is on its way.
class SecondReportStops : public work::Watcher
{
public:
    bool proceed(qint64, qint64) override
    {
        ++m_reports;
        if (m_reports < 2)
            return true;
        m_stopped = true;
        m_stopped.notify_all();
        return false;
    }
    void awaitStop() const { m_stopped.wait(false); }

private:
    int m_reports = 0;
    std::atomic<bool> m_stopped{false};
};

} // namespace

TEST(WorkBlocks, AStopLeavesTheRestUndone)
{
    constexpr qint64 Blocks = 100;
    SecondReportStops watcher;
    const work::Tally tally(watcher, 0);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<qint64> done{0};
    EXPECT_FALSE(work::inBlocks(Blocks * 4096, 4096, 8, [&](qint64 begin, qint64 end) {
        if (std::this_thread::get_id() != caller) {
            watcher.awaitStop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        done += end - begin;
    }));
    EXPECT_TRUE(work::stopped());
    EXPECT_LT(done.load(), Blocks * 4096 / 2);
}
