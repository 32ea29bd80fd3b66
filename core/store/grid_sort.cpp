#include "store/grid_sort.h"

#include "store/processors.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

QCollator gridCollator()
{
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void makeSortText(QString& text, std::span<const QString> cells, int column)
{
    // Not clear(), which gives the buffer back: the text is made again for every row.
    text.resize(0);
    if (column >= 0 && size_t(column) < cells.size())
        text += cells[size_t(column)];
    text += u'@';
    for (const QString& cell : cells) {
        text += cell;
        text += u"\r\n";
    }
}

namespace {

std::function<void()>& sortKeyHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setSortKeyHook(std::function<void()> hook)
{
    sortKeyHook() = std::move(hook);
}

void beforeSortKey()
{
    if (sortKeyHook())
        sortKeyHook()();
}

namespace {

// Collation keys of the rows' sort texts for rows [begin, end).
void makeKeys(const std::vector<QStringList>& rows, int column, size_t begin, size_t end,
              std::vector<QCollatorSortKey>& keys)
{
    const QCollator collator = gridCollator();
    QString text;
    for (size_t i = begin; i < end; ++i) {
        makeSortText(text, rows[i], column);
        beforeSortKey();
        keys[i] = collator.sortKey(text);
    }
}

} // namespace

void SortStringGrid(std::vector<QStringList>& rows, int column)
{
    if (rows.size() < 2)
        return;

    // One collation key per row, made once; the sort then compares keys only. Making the keys is
    // most of the work, so a long list shares it with a second core.
    const QCollatorSortKey empty = gridCollator().sortKey(QString());
    std::vector<QCollatorSortKey> keys(rows.size(), empty);
    const size_t half = rows.size() / 2;
    if (rows.size() >= 4096 && usableProcessors() > 1) {
        sideBySide([&] { makeKeys(rows, column, 0, half, keys); },
                   [&] { makeKeys(rows, column, half, rows.size(), keys); });
    } else {
        makeKeys(rows, column, 0, rows.size(), keys);
    }

    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });

    std::vector<QStringList> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}
