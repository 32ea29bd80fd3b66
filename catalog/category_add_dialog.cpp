/*
 * Adds a category after the last sibling of the selected node, or at the top level if none or a
 * top-level one is selected, then saves and reloads the tree.
 */
#include "catalog/category_add_dialog.h"

#include "app/main_window.h"
#include "app/windows.h"
#include "store/app_state.h"

#include <QPushButton>
#include <QTreeWidget>

TForm2::TForm2(Context& context, QWidget* parent)
    : CategoryNameDialog(context, parent, "Form2", QStringLiteral("Категория"))
{
}

void TForm2::BitBtn1Click()
{
    TForm1& main = m_ctx.windows->form1();
    const QString text = name();
    auto* node = new QTreeWidgetItem(QStringList{text});
    QTreeWidgetItem* selected = selectedNode();
    if (selected && selected->parent())
        selected->parent()->addChild(node);
    else
        main.TreeView1->addTopLevelItem(node);
    // Must precede the clear below, which deletes every item, the new one included.
    main.SaveList();
    m_ctx.state.CurrentCategory = text;
    main.BitBtn4->setEnabled(true);
    main.TreeView1->clear();
    main.OpenList();
    accept();
}
