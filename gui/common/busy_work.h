#pragma once

#include "common/interaction.h"
#include "store/work_progress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>
#include <utility>

// A long command as the user sees it: a busy cursor at once, and a progress dialog once the work
// runs past about a second, with "Отмена" when it can be stopped. The core's long loops count to it
// (it is their tally while it lives), and it lets the event loop turn meanwhile, without the user's
// input, so that the clock goes on and the windows repaint. No window closes under the work.
class BusyWork final : public work::Watcher
{
public:
    // `total` units of work, or 0 when the work itself tells (work::expect).
    BusyWork(Interaction& ui, const QString& label, qint64 total = 0, bool cancellable = true);
    ~BusyWork() override;
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    bool proceed(qint64 done, qint64 total) override;
    // The call runs on a thread of its own while the event loop turns here, as it does between counts.
    bool await(const std::function<bool()>& call) override;
    // Past the point of no return: the dialog loses its button and the work runs to its end.
    void mustFinish();
    bool stopped() const { return m_tally.stopped(); }

    // A box or a question shown in the middle of the work, under the usual cursor.
    template <typename F> decltype(auto) aside(F&& show)
    {
        const Pause pause(m_closeRefusal);
        return std::forward<F>(show)();
    }

private:
    // The window system's close requests are no input the event loop can hold back: they are
    // refused while the work runs.
    class CloseRefusal : public QObject
    {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };
    struct Pause
    {
        explicit Pause(CloseRefusal& refusal);
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
        CloseRefusal& refusal;
    };

    // The dialog's steps: fine enough for a smooth bar.
    static constexpr int Steps = 1000;
    // The event loop turns at the first count and then at least this often, in milliseconds: the
    // clock's second and a repaint never wait for the work.
    static constexpr qint64 TurnEvery = 40;

    CloseRefusal m_closeRefusal;
    std::unique_ptr<Progress> m_progress;
    QElapsedTimer m_sinceTurn;
    int m_shown = -1;
    work::Tally m_tally;
};
