#include "app/quit_after_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

bool QuitAfterPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // After the paint itself, from the event loop.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}
