// The tally of a long piece of work: what the loops count, and how a stop reaches them.

#include "store/work_progress.h"
#include "support/stopping_watcher.h"

#include <gtest/gtest.h>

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
