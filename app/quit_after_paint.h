#pragma once

#include <QObject>

// Ends the event loop once the window it watches has been painted.
class QuitAfterPaint : public QObject
{
    Q_OBJECT

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_painted = false;
};
