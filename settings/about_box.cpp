/*
 * Names and titles the about box and keeps the context by reference.
 */
#include "settings/about_box.h"

TAboutBox::TAboutBox(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
}
