#pragma once

#include "store/work_progress.h"

#include <utility>
#include <vector>

// Watches a tally as a user would who presses the stop button at its n-th report (from 1); with 0,
// never. Every report is kept.
class StoppingWatcher : public work::Watcher
{
public:
    explicit StoppingWatcher(int stopAt = 0) : m_stopAt(stopAt) {}
    bool proceed(qint64 done, qint64 total) override
    {
        reports.emplace_back(done, total);
        return m_stopAt <= 0 || int(reports.size()) < m_stopAt;
    }
    std::vector<std::pair<qint64, qint64>> reports; // done, total

private:
    int m_stopAt;
};
