#include "catalog/subcategory_add_dialog.h"

#include "app/main_window.h"
#include "ui/interaction.h"
#include "app/windows.h"
#include "store/category_file.h"

#include <QTreeWidget>

TForm3::TForm3(Context& context, QWidget* parent)
    : CategoryNameDialog(context, parent, "Form3", QStringLiteral("Подкатегория"))
{
}

void TForm3::BitBtn1Click()
{
    TForm1& main = m_ctx.windows->form1();
    QTreeWidgetItem* selected = selectedNode();
    int levels = 1;
    for (const QTreeWidgetItem* n = selected; n; n = n->parent())
        ++levels;
    // A deeper tree would not be read back.
    if (levels > categoryfile::MaxLevels) {
        m_ctx.ui.message(QStringLiteral("Подкатегория не добавлена: вложенность категорий не может быть "
                                        "больше %1 уровней")
                             .arg(categoryfile::MaxLevels));
        return;
    }
    auto* node = new QTreeWidgetItem(QStringList{name()});
    if (selected)
        selected->addChild(node);
    else
        main.TreeView1->addTopLevelItem(node);
    main.SaveList();
    // Not emptied first: a file that cannot be read leaves the new node on screen.
    main.OpenList();
    accept();
}
