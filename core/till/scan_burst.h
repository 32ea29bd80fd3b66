#pragma once

#include <QString>

// Tells a barcode scanner from a person at the keyboard: a scanner types a whole code in a few
// milliseconds, a person takes a tenth of a second or more a key. A burst is the run of the last
// characters typed, each within FastGap of the one before.
class ScanBurst
{
public:
    static constexpr qint64 FastGap = 30; // milliseconds between two keys of a scanner, at most
    static constexpr int MinLength = 6;   // the shortest code a scanner is taken for
    static constexpr qint64 Pause = 120;  // after the last key: the end of a scan without Enter

    // A character typed at this time (milliseconds); `textBefore` is what the field held before it.
    void typed(QChar c, qint64 at, const QString& textBefore);
    // Whether Enter or Tab at this time ends a scan: the burst is long enough and the key follows it
    // as fast as its characters.
    bool endsScan(qint64 at) const;
    // Whether the burst is long enough to be a scan once the scanner has paused.
    bool isScan() const { return m_burst.size() >= MinLength; }
    qint64 lastAt() const { return m_lastAt; }

    // The characters of the burst, and what the field held before its first one.
    const QString& burst() const { return m_burst; }
    const QString& textBefore() const { return m_textBefore; }

    void clear();

private:
    QString m_burst;
    QString m_textBefore;
    qint64 m_lastAt = 0;
};
