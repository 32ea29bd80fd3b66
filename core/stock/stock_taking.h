#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

struct AppState;

// A stock taking: the goods of one category (or all) counted on the shelf, then posted. The count
// stays open while the shop sells, so each item remembers the program's stock at the moment it was
// first counted: what was sold after that is not on the shelf the user counted, and posting sets
// the stock to the counted quantity less what went since.
namespace stocktaking {

struct Counted
{
    qint64 qty = 0;
    std::optional<qint64> stockAtCount; // nothing when the stock then was not a whole number
};

struct Count
{
    QString category; // empty for all goods
    std::map<qint32, Counted> counted;
};

// The categories of the live goods, sorted, each once.
QStringList categories(const AppState& state);

// The live goods of the count's category in code order.
std::vector<qint32> goodsOf(const AppState& state, const QString& category);

// The item a scanned barcode or a typed code names among the count's goods, or nothing.
std::optional<qint32> find(const AppState& state, const Count& count, const QString& typed);

// The counted quantity of an item typed; the first count also takes the program's stock.
void setCounted(Count& count, const AppState& state, qint32 code, qint64 qty);
// One more of the item: each scan adds one.
void addOne(Count& count, const AppState& state, qint32 code);

struct Row
{
    QString code, name;
    QString stock;        // in the program now
    QString stockAtCount; // when first counted; empty while not counted
    QString counted;
    QString soldSince; // the stock's fall since the item was counted
    QString difference;
    QString purchaseValue, retailValue; // of the difference
    QString after;                      // the stock posting sets
};

struct Table
{
    std::vector<Row> rows;
    qint32 differences = 0; // counted rows whose difference is not 0
    double purchase = 0;    // the differences' value at purchase and at retail price
    double retail = 0;
};

Table table(const AppState& state, const Count& count);

// The number the next posted count takes.
QString nextNumber(const AppState& state);

// What stops the count from being posted; nothing when it can be.
std::optional<QString> check(const AppState& state, const Count& count);

// Sets each counted item's stock to its counted quantity less what went since it was counted and
// logs each change as a movement of the count, all in one unit at `when`. The number of items
// changed. Throws SkladixError, nothing changed, when it cannot.
qint32 post(AppState& state, const Count& count, const QDateTime& when);

} // namespace stocktaking
