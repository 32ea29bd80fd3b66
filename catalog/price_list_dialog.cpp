/*
 * Sets up the price window's object name and title only.
 */
#include "catalog/price_list_dialog.h"

TForm10::TForm10(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Цены"));
}
