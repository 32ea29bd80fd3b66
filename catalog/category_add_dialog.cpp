#include "catalog/category_add_dialog.h"

TForm2::TForm2(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Категория"));
}
