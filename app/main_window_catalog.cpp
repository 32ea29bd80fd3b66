// The main window's catalog commands: categories, new goods, editing, deletion and the price list.
// The dialogs change the state; what the main window shows after them is refreshed here.

#include "app/main_window.h"
#include "app/windows.h"
#include "catalog/category_add_dialog.h"
#include "catalog/category_commands.h"
#include "catalog/category_rename_dialog.h"
#include "catalog/goods_commands.h"
#include "catalog/goods_edit_dialog.h"
#include "catalog/goods_entry_dialog.h"
#include "catalog/price_list_dialog.h"
#include "catalog/subcategory_add_dialog.h"
#include "common/category_tree.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "store/app_state.h"

#include <QPushButton>
#include <QTreeWidget>

void TForm1::connectCatalog(const Windows& windows)
{
    connectGuarded(this, m_ctx.ui, &windows.form2(), &TForm2::added, &TForm1::categoryAdded);
    connectGuarded(this, m_ctx.ui, &windows.form3(), &TForm3::added, &TForm1::subcategoryAdded);
    connectGuarded(this, m_ctx.ui, &windows.form9(), &TForm9::renamed, &TForm1::categoryRenamed);
    windows.form9().setTreeWriter([this] { return SaveList(); });
    connectGuarded(this, m_ctx.ui, &windows.form4(), &TForm4::added, &TForm1::Load);
    connectGuarded(this, m_ctx.ui, &windows.form7(), &TForm7::edited, &TForm1::goodsEdited);
}

void TForm1::categoryAdded()
{
    SaveList();
    BitBtn4->setEnabled(true);
    m_ctx.state.Categories.clear();
    TreeView1->clear();
    OpenList();
    // The new category is the current one: the tree shows it chosen and the list shows its goods.
    showCurrentCategory(m_windows->form2().addedNode());
}

void TForm1::subcategoryAdded()
{
    // The new node goes below the chosen one's subtree or last: the chosen node keeps its place.
    const qsizetype chosen = categorytree::indexOf(*TreeView1, TreeView1->currentItem());
    SaveList();
    // Not emptied first: a file that cannot be read leaves the new node on screen.
    categorytree::fill(*TreeView1, m_ctx.state.Categories, true);
    OpenList();
    // The list goes on showing the current category; its node stays chosen.
    if (chosen >= 0)
        selectCurrentNode(chosen);
}

void TForm1::categoryRenamed()
{
    const qsizetype current = categorytree::indexOf(*TreeView1, TreeView1->currentItem());
    categorytree::fill(*TreeView1, m_ctx.state.Categories, true);
    if (QTreeWidgetItem* node = categorytree::itemAt(*TreeView1, current)) {
        const QSignalBlocker blocker(TreeView1);
        TreeView1->setCurrentItem(node);
    }
    Load();
}

void TForm1::goodsEdited()
{
    Load();
    change();
}

void TForm1::BitBtn1Click()
{
    m_windows->categoryAdd().openFor(categorytree::indexOf(*TreeView1, TreeView1->currentItem()));
}

void TForm1::BitBtn2Click()
{
    m_windows->subcategoryAdd().openFor(categorytree::indexOf(*TreeView1, TreeView1->currentItem()));
}

void TForm1::BitBtn6Click()
{
    const qsizetype node = categorytree::indexOf(*TreeView1, TreeView1->currentItem());
    if (node < 0)
        return;
    if (!m_ctx.ui.confirm(QStringLiteral("Вы действительно хотите удалить данную категорию?")))
        return;
    categorycommands::deleteCategory(m_ctx.state, node);
    // No node stays selected, so no category is current: the list empties and new goods wait for a choice.
    categorytree::fill(*TreeView1, m_ctx.state.Categories, true);
    SaveList();
    m_ctx.state.dropCurrentCategory();
    showFromFirstRow();
}

void TForm1::setPopupNode(const QTreeWidgetItem* node)
{
    m_popupNode = categorytree::modelIndexOf(*TreeView1, node);
}

void TForm1::N18Click()
{
    // The menu is offered only on a node; a node no longer in the tree is none.
    const qsizetype node = categorytree::indexOf(*TreeView1, categorytree::itemOf(*TreeView1, m_popupNode));
    m_popupNode = QPersistentModelIndex();
    if (node < 0)
        return;
    m_windows->categoryRename().openFor(node, m_ctx.state.CurrentCategory);
}

void TForm1::BitBtn4Click()
{
    if (m_ctx.state.noCurrentCategory) {
        m_ctx.ui.message(QStringLiteral("Выберите категорию для нового товара"));
        return;
    }
    m_ctx.ui.showModal(m_windows->form4());
}

void TForm1::BitBtn5Click()
{
    AppState& s = m_ctx.state;
    const qint32 code = selectedRowCode();
    const GoodsItem& item = s.item(code);
    s.EditCode = code;
    TForm7& dialog = m_windows->form7();
    dialog.fill(item);
    m_ctx.ui.showModal(dialog);
}

void TForm1::BitBtn9Click()
{
    if (!m_ctx.ui.confirm(QStringLiteral("Вы действительно хотите удалить данный товар?")))
        return;
    goodscommands::deleteGoods(m_ctx.state, selectedRowCode());
    Load();
    change();
}

void TForm1::BitBtn8Click()
{
    AppState& s = m_ctx.state;
    const qint32 code = selectedRowCode();
    const GoodsItem& item = s.item(code);
    s.SelectedCode = code;
    TForm10& dialog = m_windows->form10();
    dialog.fill(item);
    m_ctx.ui.showModal(dialog);
}
