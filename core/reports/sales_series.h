#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Storage;

// Revenue and profit per day of a date range, read as the sales report reads the journal: the sum of
// a day's values is that day's sales report totals over all groups.
namespace salesseries {

struct Day
{
    QDate date;
    double revenue = 0;
    double profit = 0;
};

struct Series
{
    std::vector<Day> days; // every day of the range, days without sales at 0
    QStringList messages;  // the sales report's messages, to be shown in this order
    int skipped = 0;       // records passed over because their date is not a calendar date
};

// Over the journal's records. Without a journal (nothing sold yet) every day is 0 and nothing is said;
// a record whose date cannot be read is passed over and counted, where the sales report stops.
Series build(const std::optional<QByteArray>& journal, const QDate& start, const QDate& end);
// Over the stored journal.
Series build(const Storage& storage, const QDate& start, const QDate& end);

// What the chart says of the records it passed over; empty when there were none.
QString skippedText(int skipped);

// The text shown for a day under the pointer: its date, revenue and profit.
QString dayText(const Day& day, const QString& currency);

// An amount axis from low to high on round steps (1, 2 or 5 times a power of ten), with as many
// decimals as the step needs, so that no label is rounded past the values it marks.
struct Axis
{
    double min = 0;
    double max = 1;
    int ticks = 2;
    int decimals = 0;
};
Axis amountAxis(double low, double high);

} // namespace salesseries
