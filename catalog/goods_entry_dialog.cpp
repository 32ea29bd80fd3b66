#include "catalog/goods_entry_dialog.h"

TForm4::TForm4(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Новый товар"));
}
