/*
 * Names and titles the stock report dialog and keeps the context by reference.
 */
#include "reports/stock_report_window.h"

TForm12::TForm12(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Отчеты. Остаток товара"));
}
