/*
 * Sets up the goods edit window's object name and title only.
 */
#include "catalog/goods_edit_dialog.h"

TForm7::TForm7(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Редактирование"));
}
