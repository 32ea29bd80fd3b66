#pragma once

#include "store/category_file.h"

#include <QString>

class QModelIndex;
class Storage;
class QTreeWidget;
class QTreeWidgetItem;

// The category trees of the windows and the tree file behind them.
namespace categorytree {

// The name assistive tools read out for every category tree.
inline const QString AccessibleName = QStringLiteral("Категории");

// Replaces every node of the tree with those of the forest; none selected. All collapsed, or, with
// keepOpen, the nodes open before stay open: known by their place when the forest has as many nodes as
// the tree (a rename), else by the texts of their path.
void fill(QTreeWidget& tree, const categoryfile::Forest& forest, bool keepOpen = false);

// A node's place in the depth-first forest, or -1 when it is not in the tree (or nullptr).
qsizetype indexOf(const QTreeWidget& tree, const QTreeWidgetItem* node);
// The node at that place, or nullptr.
QTreeWidgetItem* itemAt(const QTreeWidget& tree, qsizetype index);

// The model index of a node of the tree, and the node at a model index of it (nullptr for an index that
// is no longer valid): a QPersistentModelIndex of a node becomes invalid when the tree is refilled,
// where a pointer to the node would dangle.
QModelIndex modelIndexOf(const QTreeWidget& tree, const QTreeWidgetItem* node);
QTreeWidgetItem* itemOf(const QTreeWidget& tree, const QModelIndex& index);

// Reads the stored tree into the tree. A tree that cannot be read leaves the tree as it was; one that
// breaks off leaves the nodes read before the break. True only when the whole tree was read.
bool read(QTreeWidget& tree, const Storage& storage);

// Sets up a tree widget as the program's category tree.
void setUp(QTreeWidget& tree);

} // namespace categorytree
