#pragma once

#include "store/clock.h"

// A clock that stands still where the test puts it: 09:05:07 on 21.12.2024 unless told otherwise.
class FakeClock : public Clock
{
public:
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& t) { m_now = t; }

private:
    QDateTime m_now{QDate(2024, 12, 21), QTime(9, 5, 7)};
};
