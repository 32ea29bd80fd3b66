/*
 * Converts between a category tree widget and the flat, depth-first forest that the tree file
 * yields. nodesOf() defines that order, and fill(), indexOf() and itemAt() rely on it, so a node's
 * place in the widget equals its place in the forest. read() loads the stored forest and shows it
 * through fill(). Model indexes are translated separately, by walking parents and row numbers.
 */
#include "common/category_tree.h"

#include "store/storage.h"

#include <QSet>
#include <QTreeWidget>
#include <vector>

namespace categorytree {

namespace {

// Every node of the tree, depth first; without recursion, so that no nesting can exhaust the stack.
std::vector<QTreeWidgetItem*> nodesOf(const QTreeWidget& tree)
{
    std::vector<QTreeWidgetItem*> nodes;
    std::vector<QTreeWidgetItem*> pending; // next one last
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back(tree.topLevelItem(i));
    // Children are pushed in reverse so that the first is popped first. For A with children B and
    // C, followed by D, the stack goes from D, A to D, C, B, and the result is A, B, C, D.
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        nodes.push_back(item);
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.push_back(item->child(i));
    }
    return nodes;
}

QStringList pathOf(const QTreeWidgetItem* item)
{
    QStringList path;
    for (; item; item = item->parent())
        path.prepend(item->text(0));
    return path;
}

} // namespace

void fill(QTreeWidget& tree, const categoryfile::Forest& forest, bool keepOpen)
{
    // The widget's own signals stay silent while nodes are deleted and rebuilt, so slots connected
    // to them do not run on a half-built tree.
    const QSignalBlocker blocker(tree);
    QSet<QStringList> openPaths;
    std::vector<bool> openPlaces;
    if (keepOpen) {
        // The open state must be taken before clear(), which deletes the items.
        const std::vector<QTreeWidgetItem*> before = nodesOf(tree);
        const bool byPlace = before.size() == forest.size();
        for (const QTreeWidgetItem* item : before) {
            if (byPlace)
                openPlaces.push_back(item->isExpanded());
            else if (item->isExpanded())
                openPaths.insert(pathOf(item));
        }
    }
    tree.clear();
    std::vector<QTreeWidgetItem*> parents; // parents[d] is the last node of depth d
    for (const categoryfile::Node& node : forest) {
        // Cutting the list to the node's depth leaves its parent last. For depths 0, 1, 2, 1 the
        // fourth node finds three entries, keeps one and goes below the first node. The forest may
        // go only one level deeper at a time, since resize() would otherwise pad the list with
        // null parents.
        parents.resize(size_t(node.depth));
        QTreeWidgetItem* item =
            parents.empty() ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parents.back());
        item->setText(0, node.text);
        parents.push_back(item);
    }
    if (keepOpen) {
        const std::vector<QTreeWidgetItem*> after = nodesOf(tree);
        for (size_t i = 0; i < after.size(); ++i) {
            // openPlaces is filled only when the node counts matched, so index i is in range here.
            // In the path case, siblings with equal texts share one path, and one open before
            // opens them all.
            if (openPlaces.empty() ? openPaths.contains(pathOf(after[i])) : bool(openPlaces[i]))
                after[i]->setExpanded(true);
        }
    }
    tree.setCurrentItem(nullptr);
    tree.clearSelection();
}

qsizetype indexOf(const QTreeWidget& tree, const QTreeWidgetItem* node)
{
    if (!node)
        return -1;
    const std::vector<QTreeWidgetItem*> nodes = nodesOf(tree);
    const auto it = std::find(nodes.begin(), nodes.end(), node);
    // The node is only compared by address, and a node of another tree gives -1.
    return it == nodes.end() ? -1 : qsizetype(it - nodes.begin());
}

QTreeWidgetItem* itemAt(const QTreeWidget& tree, qsizetype index)
{
    const std::vector<QTreeWidgetItem*> nodes = nodesOf(tree);
    return index >= 0 && index < qsizetype(nodes.size()) ? nodes[size_t(index)] : nullptr;
}

QModelIndex modelIndexOf(const QTreeWidget& tree, const QTreeWidgetItem* node)
{
    // A node of another tree would yield a row that means nothing in this model, so it gets an
    // invalid index, as null does.
    if (!node || node->treeWidget() != &tree)
        return {};
    const QTreeWidgetItem* parent = node->parent();
    auto* item = const_cast<QTreeWidgetItem*>(node); // Qt asks for a changeable item, and only reads it
    const int row = parent ? parent->indexOfChild(item) : tree.indexOfTopLevelItem(item);
    // The parent's index is needed first, so the calls climb to the top level and build the
    // indexes on the way back down. A top-level node gets the invalid index as its parent.
    return tree.model()->index(row, 0, parent ? modelIndexOf(tree, parent) : QModelIndex());
}

QTreeWidgetItem* itemOf(const QTreeWidget& tree, const QModelIndex& index)
{
    if (!index.isValid() || index.model() != tree.model())
        return nullptr;
    // An invalid parent marks a top-level row and ends the climb; the calls then come back down,
    // taking the child at each row.
    if (!index.parent().isValid())
        return tree.topLevelItem(index.row());
    QTreeWidgetItem* parent = itemOf(tree, index.parent());
    return parent ? parent->child(index.row()) : nullptr;
}

bool read(QTreeWidget& tree, const Storage& storage)
{
    auto result = storage.readTree().read;
    if (!result)
        return false;
    // The names are cut before fill(), so the items carry the cut texts. keepOpen is left off, and
    // the tree comes up collapsed.
    categoryfile::cutToCategoryNames(result->nodes);
    fill(tree, result->nodes);
    return result->complete;
}

void setUp(QTreeWidget& tree)
{
    tree.setHeaderHidden(true);
    tree.setColumnCount(1);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree.setAllColumnsShowFocus(true);
    tree.viewport()->setCursor(Qt::PointingHandCursor);
    // The chosen node stays visible when the tree loses the focus.
    QPalette palette = tree.palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    // The colours above were changed in a copy of the palette, so they reach the tree only through
    // this call.
    tree.setPalette(palette);
}

} // namespace categorytree
