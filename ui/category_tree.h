#pragma once

#include "store/category_file.h"

class QTreeWidget;

// The category trees of the windows and the tree file behind them.
namespace categorytree {

categoryfile::Forest forestOf(const QTreeWidget& tree);

// Replaces every node of the tree with those of the forest; all collapsed, none selected.
void fill(QTreeWidget& tree, const categoryfile::Forest& forest);

// Reads a tree file into the tree. A file that cannot be opened leaves the tree as it was; one that
// breaks off leaves the nodes read before the break. True only when the whole file was read.
bool read(QTreeWidget& tree, const QString& path);

// Writes the tree to a file, replacing it whole. False when it could not be written.
bool write(const QTreeWidget& tree, const QString& path);

// Sets up a tree widget as the program's category tree.
void setUp(QTreeWidget& tree);

} // namespace categorytree
