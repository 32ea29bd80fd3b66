/*
 * Names and titles the receipts dialog and keeps the context by reference.
 */
#include "sales/receipts_window.h"

TForm13::TForm13(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Чеки"));
}
