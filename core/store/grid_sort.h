#pragma once

#include <QCollator>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

// Sorts grid rows by the text of a column with the case-insensitive Russian collation of whole texts.
// Each row is compared by its sort text: the key, "@", then every cell followed by CR LF, so rows of
// equal keys stand in a fixed order (equal names by their code texts).
void SortStringGrid(std::vector<QStringList>& rows, int column);

// The collation the grids sort by.
QCollator gridCollator();

// The sort text of a row of these cells sorted by the cell at `column`; `text` is overwritten.
void makeSortText(QString& text, std::span<const QString> cells, int column);

// Test seam: asked before every collation key of a sort is made, on the thread that makes it; what it
// throws stands for a failure there, such as running out of memory. Set only while no sort runs.
void setSortKeyHook(std::function<void()> hook);
// Asks the hook, if one is set.
void beforeSortKey();
