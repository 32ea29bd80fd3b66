/*
 * Passes the selected node and the typed name to the add command. A refusal for depth names the
 * limit and keeps the dialog open for another try; any other answer emits added() and closes it.
 */
#include "catalog/subcategory_add_dialog.h"

#include "catalog/category_commands.h"
#include "common/interaction.h"
#include "store/category_file.h"

TForm3::TForm3(Context& context, QWidget* parent)
    : CategoryNameDialog(context, parent, "Form3", QStringLiteral("Подкатегория"))
{
}

void TForm3::BitBtn1Click()
{
    if (categorycommands::addSubcategory(m_ctx.state, selectedNode(), name()) ==
        categorycommands::SubcategoryAdded::TooDeep) {
        m_ctx.ui.message(QStringLiteral("Подкатегория не добавлена: вложенность категорий не может быть "
                                        "больше %1 уровней")
                             .arg(categoryfile::MaxLevels));
        return;
    }
    emit added();
    accept();
}
