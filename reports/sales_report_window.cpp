/*
 * Gives the sales report dialog its object name and title.
 */
#include "reports/sales_report_window.h"

TForm8::TForm8(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Отчет. Продажа"));
}
