#include "catalog/category_rename_dialog.h"

TForm9::TForm9(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Перименовать"));
}
