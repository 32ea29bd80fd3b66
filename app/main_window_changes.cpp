// What other tills change in a shared store, shown in the main window as it comes.

#include "app/main_window.h"
#include "catalog/goods_list_model.h"
#include "common/category_tree.h"
#include "common/guard.h"
#include "store/app_state.h"
#include "sync/store_sync.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void TForm1::watchStore()
{
    m_ctx.state.storage().watchChanges([this](const Storage::Change& change) {
        guarded(m_ctx.ui, [&] { showChanges(storesync::apply(m_ctx.state, change)); });
    });
}

void TForm1::showChanges(const Storage::Change& change)
{
    AppState& s = m_ctx.state;
    if (change.tree) {
        const qsizetype current = categorytree::indexOf(*TreeView1, TreeView1->currentItem());
        qsizetype nodes = 0;
        for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
            ++nodes;
        categorytree::fill(*TreeView1, s.Categories, true);
        if (!s.noCurrentCategory && !selectCurrentNode(current)) {
            // As many nodes and the name gone: another till renamed it, and the list follows the name.
            // A category another till deleted is current no more: the list then shows nothing.
            const QTreeWidgetItem* node = categorytree::itemAt(*TreeView1, current);
            if (node && nodes == qsizetype(s.Categories.size())) {
                s.chooseCategory(node->text(0));
                selectCurrentNode(current);
            } else {
                s.dropCurrentCategory();
            }
        }
    }
    if (change.tree || change.allGoods || !change.goods.empty())
        Load();
    showChangedPrice(change);
    if (change.allGoods || !change.goods.empty())
        emit goodsChangedElsewhere();
}
