#include "common/busy_work.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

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
