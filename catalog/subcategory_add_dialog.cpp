#include "catalog/subcategory_add_dialog.h"

#include "app/main_window.h"
#include "app/windows.h"

#include <QTreeWidget>

TForm3::TForm3(Context& context, QWidget* parent)
    : CategoryNameDialog(context, parent, "Form3", QStringLiteral("Подкатегория"))
{
}

void TForm3::BitBtn1Click()
{
    TForm1& main = m_ctx.windows->form1();
    auto* node = new QTreeWidgetItem(QStringList{name()});
    if (QTreeWidgetItem* selected = selectedNode())
        selected->addChild(node);
    else
        main.TreeView1->addTopLevelItem(node);
    main.SaveList();
    // Not emptied first: a file that cannot be read leaves the new node on screen.
    main.OpenList();
    accept();
}
