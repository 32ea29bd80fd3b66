#include "ui/category_tree.h"

#include <QTreeWidget>
#include <vector>

namespace categorytree {

namespace {

void collect(const QTreeWidgetItem& item, int depth, categoryfile::Forest& out)
{
    out.push_back({depth, item.text(0)});
    for (int i = 0; i < item.childCount(); ++i)
        collect(*item.child(i), depth + 1, out);
}

} // namespace

categoryfile::Forest forestOf(const QTreeWidget& tree)
{
    categoryfile::Forest forest;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        collect(*tree.topLevelItem(i), 0, forest);
    return forest;
}

void fill(QTreeWidget& tree, const categoryfile::Forest& forest)
{
    const QSignalBlocker blocker(tree);
    tree.clear();
    std::vector<QTreeWidgetItem*> parents; // parents[d] is the last node of depth d
    for (const categoryfile::Node& node : forest) {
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
