/*
 * Converts between a tree widget and a flat list of nodes with depths, which categoryfile reads
 * and writes. Nesting is held in the order and depths alone, so a parent must come before its
 * children. Loading parses the file before the widget is touched; saving flattens the widget
 * first.
 */
#include "ui/category_tree.h"

#include <QTreeWidget>
#include <vector>

namespace categorytree {

categoryfile::Forest forestOf(const QTreeWidget& tree)
{
    // Depth first without recursion, so that no nesting can exhaust the stack.
    categoryfile::Forest forest;
    std::vector<std::pair<const QTreeWidgetItem*, int>> pending; // node and depth, next one last
    // Pushed last to first, so that siblings pop in display order: A with child B, then C, gives A
    // 0, B 1, C 0.
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i)
        pending.emplace_back(tree.topLevelItem(i), 0);
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        forest.push_back({depth, item->text(0)});
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.emplace_back(item->child(i), depth + 1);
    }
    return forest;
}

void fill(QTreeWidget& tree, const categoryfile::Forest& forest)
{
    // Slots on the tree's own signals do not run while it is half built.
    const QSignalBlocker blocker(tree);
    tree.clear();
    std::vector<QTreeWidgetItem*> parents; // parents[d] is the last node of depth d
    for (const categoryfile::Node& node : forest) {
        // Cuts the path back to this node's ancestors: after depths 0, 1, 2, a node of depth 1
        // keeps one entry, its parent. Depth may grow by one at most per node, else resize adds
        // null parents.
        parents.resize(size_t(node.depth));
        QTreeWidgetItem* item = parents.empty() ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parents.back());
        item->setText(0, node.text);
        parents.push_back(item);
    }
    tree.setCurrentItem(nullptr);
    tree.clearSelection();
}

bool read(QTreeWidget& tree, const QString& path)
{
    const auto result = categoryfile::read(path);
    if (!result)
        return false;
    fill(tree, result->nodes);
    return result->complete;
}

bool write(const QTreeWidget& tree, const QString& path)
{
    return categoryfile::write(path, forestOf(tree));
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
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    tree.setPalette(palette);
}

} // namespace categorytree
