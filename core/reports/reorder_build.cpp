/*
 * Turns the goods table into a reorder report and lays that report out as grid rows. build makes
 * one pass that skips, sets apart or groups each item, then sorts and sums the groups. rows and
 * subtotalRows walk the finished report in the same order, so their results match index by index
 * and must be changed together. The cells of a row follow the order of the texts that headers
 * returns.
 */
#include "reports/reorder_build.h"

#include "reports/reorder_texts.h"
#include "store/numbers.h"
#include "store/work_progress.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <map>

namespace reorder {

namespace {

QCollator supplierCollator()
{
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

QStringList headers()
{
    QStringList out;
    for (const QString& h : reordertexts::Headers)
        out << h;
    return out;
}

Report build(const std::vector<GoodsItem>& goodsTable, qint32 goodsCount, bool selectedGroupOnly,
             const QString& category, const QString& currency)
{
    Report report;
    std::map<QString, Group> bySupplier; // exact supplier text; ordered by collation below
    work::expect(goodsCount - 1);
    // Slot 0 is not read, and the table's own size bounds the loop too, in case the count is
    // larger.
    for (qint32 c = 1; c < goodsCount && size_t(c) < goodsTable.size(); ++c) {
        if (!work::record(c - 1))
            return {};
        const GoodsItem& item = goodsTable[size_t(c)];
        if (item.Category == GoodsItem::DeletedMark)
            continue;
        if (selectedGroupOnly && item.Category != category)
            continue;
        if (item.MinStock.trimmed().isEmpty())
            continue;
        const auto apart = [&](const QString& reason) {
            report.apart.push_back(
                {item.Supplier, item.Code, item.Name, item.Showcase, item.Qty, item.MinStock, reason});
        };
        const auto qty = numbers::parseNumber(item.Qty);
        const auto minStock = numbers::parseNumber(item.MinStock);
        // When both texts are bad the item is listed once, with the quantity as its reason.
        if (!qty) {
            apart(reordertexts::QtyNoNumber);
            continue;
        }
        if (!minStock) {
            apart(reordertexts::MinStockNoNumber);
            continue;
        }
        // Stock equal to the minimum stays in: 5 against a minimum of 5 gives a line with 0 to
        // order, 2 gives 3, and a negative stock of -2 gives 7.
        if (*qty > *minStock)
            continue;
        const double toOrder = std::max(0.0, *minStock - *qty);
        // Without a price the item is still to be ordered; only its value is unknown.
        const auto price = numbers::parseNumber(item.PurchasePrice);
        Line line{item.Code, item.Name, item.Showcase, item.Qty, item.MinStock, toOrder, std::nullopt, {}};
        if (price)
            line.value = toOrder * *price;
        else
            line.note = reordertexts::PurchaseNoNumber;
        // Blank supplier texts of any length are the one group of goods without a supplier.
        const bool noSupplier = item.Supplier.trimmed().isEmpty();
        // Keys are the exact text, so names that differ only in case form separate groups. The
        // empty key marks the goods without a supplier and is tested again below to put them last.
        Group& group = bySupplier[noSupplier ? QString() : item.Supplier];
        group.supplier = noSupplier ? reordertexts::NoSupplier : item.Supplier;
        group.lines.push_back(std::move(line));
    }

    const QCollator collator = supplierCollator();
    std::vector<Group> unnamed;
    for (auto& [supplier, group] : bySupplier) {
        std::sort(group.lines.begin(), group.lines.end(),
                  [&](const Line& a, const Line& b) { return collator.compare(a.name, b.name) < 0; });
        // A line without a value adds 0, so the group and report totals cover only the lines with
        // a price.
        for (const Line& l : group.lines)
            group.value += l.value.value_or(0);
        report.total += group.value;
        (supplier.isEmpty() ? unnamed : report.groups).push_back(std::move(group));
    }
    // Suppliers that differ only in case compare equal here; the stable sort keeps them in the
    // map's order.
    std::stable_sort(report.groups.begin(), report.groups.end(), [&](const Group& a, const Group& b) {
        return collator.compare(a.supplier, b.supplier) < 0;
    });
    for (Group& g : unnamed)
        report.groups.push_back(std::move(g));
    report.totalText = numbers::general(report.total) + u' ' + currency;
    return report;
}

std::vector<QStringList> Report::rows() const
{
    std::vector<QStringList> out;
    for (const Group& g : groups) {
        for (const Line& l : g.lines)
            out.push_back({g.supplier, l.code, l.name, l.place, l.qty, l.minStock,
                           numbers::general(l.toOrder), l.value ? numbers::general(*l.value) : QString(),
                           l.note});
        out.push_back({g.supplier, QString(), reordertexts::SupplierTotal, QString(), QString(), QString(),
                       QString(), numbers::general(g.value), QString()});
    }
    for (const Apart& a : apart)
        out.push_back({a.supplier.trimmed().isEmpty() ? reordertexts::NoSupplier : a.supplier, a.code, a.name,
                       a.place, a.qty, a.minStock, QString(), QString(), a.reason});
    return out;
}

// Two lines for one supplier, one for another and one item apart give false, false, true, false,
// true, false.
std::vector<bool> Report::subtotalRows() const
{
    std::vector<bool> out;
    for (const Group& g : groups) {
        out.insert(out.end(), g.lines.size(), false);
        out.push_back(true);
    }
    out.insert(out.end(), apart.size(), false);
    return out;
}

} // namespace reorder
