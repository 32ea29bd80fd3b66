/*
 * Routes the free functions to the calling thread's innermost tally; nested tallies form a stack
 * linked through m_outer.
 */
#include "store/work_progress.h"

namespace work {

namespace {

thread_local Tally* current = nullptr;

} // namespace

Tally::Tally(Watcher& watcher, qint64 total) : m_watcher(watcher), m_outer(current), m_total(total)
{
    current = this;
}

Tally::~Tally()
{
    // Tallies must therefore end in reverse order of creation, on the thread that made them.
    current = m_outer;
}

bool Tally::advance(qint64 units)
{
    if (m_stopped)
        return false;
    m_done = qMin(m_total, m_done + units);
    const bool goOn = m_watcher.proceed(m_done, m_total);
    // A stop recorded before mustFinish() still holds.
    if (!goOn && !m_mustFinish)
        m_stopped = true;
    return !m_stopped;
}

bool advance(qint64 units)
{
    return current ? current->advance(units) : true;
}

void expect(qint64 units)
{
    if (current)
        current->expect(units);
}

bool await(const std::function<bool()>& call)
{
    return current ? current->await(call) : call();
}

bool stopped()
{
    return current && current->stopped();
}

} // namespace work
