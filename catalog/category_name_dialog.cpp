/*
 * Builds a small fixed window with one name field and one button, and leaves the button's work to
 * the derived dialog through the pure virtual BitBtn1Click. The derived dialog takes the text from
 * name() and the place in the tree from selectedNode().
 */
#include "catalog/category_name_dialog.h"

#include "ui/guard.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "ui/window_parts.h"
#include "store/cp1251.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace windowparts;

CategoryNameDialog::CategoryNameDialog(Context& context, QWidget* parent, const char* objectName,
                                       const QString& caption)
    : QDialog(parent), m_ctx(context)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    label(this, QStringLiteral("Название"), {8, 15}, "Label1")
        ->setBuddy(Edit1 = edit(this, {72, 12, 216, 21}, "Edit1", NameChars));
    BitBtn1 = button(this, QStringLiteral("Добавить"), {104, 44, 88, 25}, "BitBtn1");
    // The virtual call happens on a click, after construction, so it reaches the derived class's
    // override.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded(m_ctx.ui, [&] { BitBtn1Click(); }); });
    setFixed(*this, 296, 80);
}

QString CategoryNameDialog::name() const
{
    return cp1251::representable(Edit1->text());
}

QTreeWidgetItem* CategoryNameDialog::selectedNode() const
{
    return m_ctx.windows->form1().TreeView1->currentItem();
}
