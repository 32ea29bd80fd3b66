#pragma once

#include <QtGlobal>

#include <functional>

// How a long piece of work says how far it has got, and hears that the user asked it to stop.
//
// A command sets a Tally around its work; the loops that take long (copies, reads, report builds)
// add their units to the tally current on their thread, so that the steps in between (the store, the
// copying helpers) need not hand it along. Without a tally the loops count for nobody and never stop.
namespace work {

// Who watches a tally: the windows' progress indication, or a test's.
class Watcher
{
public:
    virtual ~Watcher() = default;
    // `done` of `total` units so far; false asks the work to stop.
    virtual bool proceed(qint64 done, qint64 total) = 0;
    // Runs a call that waits long without counting anything (a sync to the disk) and returns its
    // result; the windows' watcher lets the event loop turn meanwhile.
    virtual bool await(const std::function<bool()>& call) { return call(); }
};

// The work of one command, `total` units long; the current tally of its thread while it lives.
class Tally
{
public:
    Tally(Watcher& watcher, qint64 total);
    ~Tally();
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    bool advance(qint64 units);
    void expect(qint64 units) { m_total += units; }
    // From here on the work goes to its end whatever the watcher answers: past the point where it
    // can no longer be taken back.
    void mustFinish() { m_mustFinish = true; }
    bool stopped() const { return m_stopped; }
    qint64 done() const { return m_done; }
    bool await(const std::function<bool()>& call) { return m_watcher.await(call); }

private:
    Watcher& m_watcher;
    Tally* m_outer;
    qint64 m_total;
    qint64 m_done = 0;
    bool m_stopped = false;
    bool m_mustFinish = false;
};

// `units` more done of the current tally. False once the work is to stop; every later call is false
// as well, so that a loop may stop at its next check and its caller still learns of it.
bool advance(qint64 units);
// `units` more to do in the current tally: work that learns its length as it goes (the journal read).
void expect(qint64 units);
// Whether the current tally's work was asked to stop.
bool stopped();
// The call, through the current tally's watcher (see Watcher::await); without a tally, at once.
bool await(const std::function<bool()>& call);

// Records counted at a time by the loops over a million records: often enough for a smooth bar and a
// live clock, seldom enough to cost nothing.
inline constexpr qint64 RecordsPerStep = 16384;

// For the loop over records 0, 1, 2 ...: at the first record and then every RecordsPerStep, the records
// passed are counted and the stop is looked for. False once the work is to stop.
inline bool record(qint64 i)
{
    return i % RecordsPerStep != 0 || advance(i == 0 ? 0 : RecordsPerStep);
}

} // namespace work
