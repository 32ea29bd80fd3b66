/*
 * Groups keystrokes by their times: a key 30 ms after the last joins the burst, one at 31 ms
 * starts a new burst.
 */
#include "till/scan_burst.h"

void ScanBurst::typed(QChar c, qint64 at, const QString& textBefore)
{
    if (m_burst.isEmpty() || at - m_lastAt > FastGap) {
        m_burst.clear();
        m_textBefore = textBefore;
    }
    m_burst.append(c);
    m_lastAt = at;
}

bool ScanBurst::endsScan(qint64 at) const
{
    return isScan() && at - m_lastAt <= FastGap;
}

void ScanBurst::clear()
{
    m_burst.clear();
    m_textBefore.clear();
    m_lastAt = 0;
}
