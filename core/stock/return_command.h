#pragma once

#include "store/sale_record.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct AppState;

// A customer's return of goods sold: the stock goes up, the journal gets the return as a sale of a
// negative quantity and sum (so the sales report takes it off that day's revenue and profit), and the
// log gets a "возврат" movement whose document is the returned sale's journal record number. All three
// in one unit.
namespace returns {

struct Sale
{
    qint32 position; // in the journal
    SaleRecord record;
    qint64 sold;
    qint64 returned; // by earlier returns of this sale
    qint64 left() const { return sold - returned; }
};

// The live sales of a day whose code is `goods` or whose name contains it (any case; every sale of the
// day when empty), in journal order, each with what was returned of it.
std::vector<Sale> findSales(const AppState& state, const QDate& day, const QString& goods);

// The money for a quantity of a sale at its unit price, in the general number form.
QString moneyFor(const SaleRecord& sale, qint64 qty);

// Why this return cannot be made, or nothing.
std::optional<QString> check(const AppState& state, const Sale& sale, qint64 qty, const QString& money);

// Makes the return at `when`. Throws SkladixError with the reason when it cannot be made, nothing
// changed then: also when the sale in the journal is no longer as found.
void returnGoods(AppState& state, const Sale& sale, qint64 qty, const QString& money, const QDateTime& when);

} // namespace returns
