#include "settings/currency_dialog.h"

TForm14::TForm14(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("Настойки"));
}
