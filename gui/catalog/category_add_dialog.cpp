/*
 * Adds the typed category to the state, storing its node before added() so that receivers can ask
 * for it.
 */
#include "catalog/category_add_dialog.h"

#include "catalog/category_commands.h"

TForm2::TForm2(Context& context, QWidget* parent)
    : CategoryNameDialog(context, parent, "Form2", QStringLiteral("Категория"))
{
}

void TForm2::BitBtn1Click()
{
    m_added = categorycommands::addCategory(m_ctx.state, selectedNode(), name());
    emit added();
    accept();
}
