/*
 * Names and titles the sale preparation dialog and keeps the context by reference.
 */
#include "sales/sale_preparation_dialog.h"

TForm5::TForm5(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Подготовка к продаже"));
}
