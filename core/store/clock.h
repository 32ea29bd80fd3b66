#pragma once

#include <QDateTime>
#include <QString>

// The time source of the main window's clock; tests put in a clock of their own.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The clock texts that the commands use as the current date and time.
inline QString timeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}
inline QString dateText(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy"));
}
