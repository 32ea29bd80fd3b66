// The main window's catalog commands: categories, new goods, editing, deletion and the price list.

#include "ui/interaction.h"
#include "app/main_window.h"
#include "ui/string_grid.h"
#include "app/windows.h"
#include "catalog/category_add_dialog.h"
#include "catalog/category_rename_dialog.h"
#include "catalog/goods_edit_dialog.h"
#include "catalog/goods_entry_dialog.h"
#include "catalog/price_list_dialog.h"
#include "catalog/subcategory_add_dialog.h"
#include "store/app_state.h"
#include "store/numbers.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Compares addresses only and never dereferences `node`, so the pointer may be one whose item has
// already been deleted.
bool inTree(QTreeWidget& tree, const QTreeWidgetItem* node)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (*it == node)
            return true;
    }
    return false;
}

} // namespace

void TForm1::BitBtn1Click()
{
    // The dialog is borrowed from Windows by reference, not made here, so text left from an
    // earlier use is cleared before it is shown.
    TForm2& dialog = m_ctx.windows->form2();
    dialog.Edit1->clear();
    m_ctx.ui.showModal(dialog);
}

void TForm1::BitBtn2Click()
{
    TForm3& dialog = m_ctx.windows->form3();
    dialog.Edit1->clear();
    m_ctx.ui.showModal(dialog);
}

void TForm1::BitBtn6Click()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node)
        return;
    if (!m_ctx.ui.confirm(QStringLiteral("Вы действительно хотите удалить данную категорию?")))
        return;
    // The tree would make a neighbour current; no node stays selected instead.
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
    // An item's destructor takes it out of the tree and deletes its children, so all subcategories
    // go too. SaveList has to come after it.
    delete node;
    SaveList();
}

void TForm1::N18Click()
{
    // The menu is offered only on a node; a node no longer in the tree is none.
    if (!popupNode || !inTree(*TreeView1, popupNode))
        return;
    TForm9& dialog = m_ctx.windows->form9();
    dialog.Edit1->setText(m_ctx.state.CurrentCategory);
    dialog.setNode(popupNode);
    m_ctx.ui.showModal(dialog);
    // Neither pointer owns the node. Both are dropped once the dialog closes, since the tree's
    // items can be deleted later, as BitBtn6Click does.
    dialog.setNode(nullptr);
    popupNode = nullptr;
}

void TForm1::BitBtn4Click()
{
    m_ctx.ui.showModal(m_ctx.windows->form4());
}

void TForm1::BitBtn5Click()
{
    AppState& s = m_ctx.state;
    const qint32 code = selectedRowCode();
    const GoodsItem& item = s.item(code);
    // `fill` gets the item without its code; the code is left in EditCode before the dialog opens.
    s.EditCode = code;
    TForm7& dialog = m_ctx.windows->form7();
    dialog.fill(item);
    m_ctx.ui.showModal(dialog);
}

void TForm1::BitBtn9Click()
{
    if (!m_ctx.ui.confirm(QStringLiteral("Вы действительно хотите удалить данный товар?")))
        return;
    AppState& s = m_ctx.state;
    const qint32 code = selectedRowCode();
    GoodsItem& item = s.item(code);
    s.EditCode = code;
    // Deletion only overwrites the category with a mark: the item keeps its place and code, so no
    // other goods are renumbered here. The mark and EditCode are set before Reg, which takes no
    // arguments.
    item.Category = GoodsItem::DeletedMark;
    Reg();
    Load();
    change();
}

void TForm1::BitBtn8Click()
{
    AppState& s = m_ctx.state;
    const qint32 code = selectedRowCode();
    const GoodsItem& item = s.item(code);
    // The code goes into SelectedCode here; EditCode keeps its value.
    s.SelectedCode = code;
    TForm10& dialog = m_ctx.windows->form10();
    dialog.fill(item);
    m_ctx.ui.showModal(dialog);
}
