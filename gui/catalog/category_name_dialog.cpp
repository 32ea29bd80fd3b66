/*
 * Builds the name dialog its subclasses share and gives them the selected node and the typed name.
 */
#include "catalog/category_name_dialog.h"

#include "common/guard.h"
#include "common/interaction.h"
#include "common/window_parts.h"
#include "store/cp1251.h"
#include "store/goods_record.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace windowparts;

CategoryNameDialog::CategoryNameDialog(Context& context, QWidget* parent, const char* objectName,
                                       const QString& caption)
    : QDialog(parent), m_ctx(context)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    label(this, QStringLiteral("Название"), {8, 15}, "Label1")
        ->setBuddy(Edit1 = edit(this, {72, 12, 216, 21}, "Edit1", goodsrecord::CategoryChars));
    BitBtn1 = button(this, QStringLiteral("Добавить"), {104, 44, 88, 25}, "BitBtn1");
    // The click is bound to the pure virtual method, so the subclass's own BitBtn1Click runs.
    connectGuarded(this, m_ctx.ui, BitBtn1, &QPushButton::clicked, &CategoryNameDialog::BitBtn1Click);
    setFixed(*this, 296, 80);
}

void CategoryNameDialog::openFor(qsizetype selectedNode)
{
    Edit1->clear();
    // Has to be set before showModal, since the button's handler reads it while the dialog is
    // shown.
    m_selected = selectedNode;
    m_ctx.ui.showModal(*this);
}

QString CategoryNameDialog::name() const
{
    // Spaces and an empty text pass through unchanged.
    return cp1251::representable(Edit1->text());
}
