/*
 * Names and titles the receipt dialog and keeps the context by reference.
 */
#include "sales/receipt_window.h"

TForm6::TForm6(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Чек"));
}
