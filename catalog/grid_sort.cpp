/*
 * Sorts rows by one column in Russian order without regard to case, the whole row's text deciding
 * between equal cells. It sorts indexes by ready-made keys, then moves the rows into place.
 */
#include "catalog/grid_sort.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

void SortStringGrid(std::vector<QStringList>& rows, int column)
{
    if (rows.size() < 2)
        return;
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // One sort key per row, made once; the comparisons then only compare keys.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    QString text;
    for (const QStringList& row : rows) {
        text.clear();
        // A row too short to have the column gives an empty text here. For column 1, a row of "7"
        // and "Чай" starts its key text with "Чай@7".
        text += row.value(column);
        text += u'@';
        for (const QString& cell : row) {
            text += cell;
            text += u"\r\n";
        }
        keys.push_back(collator.sortKey(text));
    }
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Stable, so rows with equal keys keep the order they came in.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });

    std::vector<QStringList> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}
