#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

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
};

// Over the journal's records (nothing when the journal could not be read).
Series build(const std::optional<QByteArray>& journal, const QDate& start, const QDate& end);
// Over the journal of the data folder.
Series build(const QString& dataDir, const QDate& start, const QDate& end);

} // namespace salesseries
