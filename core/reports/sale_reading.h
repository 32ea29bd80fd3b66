#pragma once

#include "reports/record_text.h"
#include "store/sales_journal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// How the sales reports read the journal: which records count, for which day, with what revenue and
// profit. The sales report and the sales chart share it, so that they always agree.
namespace salereading {

using namespace salesjournal;

struct Filter
{
    QDate start;
    QDate end;
    bool selectedGroupOnly = false;
    QString group;
};

// A sale of the range that adds to the revenue.
struct Sale
{
    qsizetype position;
    int year, month, day; // as the record's date text reads; not always a calendar day
    double sum;
    // Only for a sale the report lists: its purchase cost, profit and profitability, and what it adds
    // to the profit total.
    bool listed = false;
    double purchase = 0;
    double profit = 0;
    double profitability = 0;
    double profitShare = 0;
};

// What a listed sale shows beside its record's texts.
struct Figures
{
    double purchase;      // Qty × PurchasePrice
    double profit;        // Sum − purchase
    double profitability; // Sum ÷ purchase × 100, whole, halves to even
};
// Nothing when the record's numbers give no row: a text that is no number, or a zero purchase total.
std::optional<Figures> figures(const char* record);
// The same, with the record's Sum already read.
std::optional<Figures> figures(const char* record, double sum);

// The value that the general number form of v reads back as: the profit total is made from the
// texts the grid shows.
double shownValue(double v);
// shownValue of the product of two number texts, found without writing it out; nothing when the texts
// are not both plain decimals (an optional minus, digits, a comma) of a small enough product.
std::optional<double> shownProduct(recordtext::Field a, recordtext::Field b);

// Calls onSale for each counted sale in journal order. Returns the number of records read when reading
// stopped at a record whose date is not a date, or nothing when every record was read. The records
// count to the work in hand (store/work_progress): stopped there, reading ends and nothing is returned.
std::optional<qsizetype> read(const QByteArray& records, const Filter& filter,
                              const std::function<void(const Sale&)>& onSale);
// The same over the records at positions from..to - 1 only; a stop is counted from the first record.
std::optional<qsizetype> read(const QByteArray& records, qsizetype from, qsizetype to, const Filter& filter,
                              const std::function<void(const Sale&)>& onSale);

} // namespace salereading
