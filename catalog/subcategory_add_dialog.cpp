#include "catalog/subcategory_add_dialog.h"

TForm3::TForm3(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Подкатегория"));
}
