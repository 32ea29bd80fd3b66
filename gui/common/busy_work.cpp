#include "common/busy_work.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

BusyWork::BusyWork(Interaction& ui, const QString& label, qint64 total, bool cancellable)
    : m_progress(cancellable ? ui.cancellableProgress(label, Steps) : ui.progress(label, Steps)),
      m_tally(*this, total)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::instance()->installEventFilter(&m_closeRefusal);
}

BusyWork::~BusyWork()
{
    QCoreApplication::instance()->removeEventFilter(&m_closeRefusal);
    QGuiApplication::restoreOverrideCursor();
}

bool BusyWork::CloseRefusal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool BusyWork::proceed(qint64 done, qint64 total)
{
    const int value = total > 0 ? int(done * Steps / total) : 0;
    if (m_progress && value != m_shown) {
        m_shown = value;
        // Once shown, the dialog turns the event loop itself, with the user's input to its button.
        m_progress->setValue(value);
    }
    if (!m_sinceTurn.isValid() || m_sinceTurn.elapsed() >= TurnEvery) {
        // The windows under the work take no input meanwhile: it waits until the work is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sinceTurn.start();
    }
    return !m_progress || !m_progress->cancelled();
}

bool BusyWork::await(const std::function<bool()>& call)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool result = false;
    std::exception_ptr thrown;
    std::thread worker([&] {
        try {
            result = call();
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    // A quick call returns before the loop ever turns; the first turn comes when it is due since the
    // last one, so that short calls one after another do not hold the loop between them.
    const auto untilTurn = [this] {
        return std::chrono::milliseconds(
            m_sinceTurn.isValid() ? std::clamp<qint64>(TurnEvery - m_sinceTurn.elapsed(), 0, TurnEvery) : 0);
    };
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, untilTurn(), [&] { return done; })) {
        lock.unlock();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sinceTurn.start();
        lock.lock();
    }
    lock.unlock();
    worker.join();
    if (thrown)
        std::rethrow_exception(thrown);
    return result;
}

void BusyWork::mustFinish()
{
    m_tally.mustFinish();
    if (m_progress)
        m_progress->forbidCancel();
}

// A box shown meanwhile closes as boxes do.
BusyWork::Pause::Pause(CloseRefusal& r) : refusal(r)
{
    QCoreApplication::instance()->removeEventFilter(&refusal);
    QGuiApplication::restoreOverrideCursor();
}

BusyWork::Pause::~Pause()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::instance()->installEventFilter(&refusal);
}
