/*
 * Makes the controls of a dialog at absolute places, without a layout. Each control is a child of
 * the parent passed in, which deletes it, so callers keep plain pointers and never free them.
 */
#include "catalog/dialog_parts.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dialogparts {

void setFixed(QDialog& dialog, int width, int height)
{
    // This replaces all the window flags, so call it before the dialog is shown: changing flags
    // hides a visible window.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFixedSize(width, height);
}

QLabel* label(QWidget* parent, const QString& text, QPoint at, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(at);
    // Without a layout nothing else fits the label to its text.
    l->adjustSize();
    return l;
}

QLineEdit* edit(QWidget* parent, const QRect& geometry, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(geometry);
    e->setMaxLength(maxLength);
    return e;
}

QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    // Enter in a field is handled by the field's own chain; a focused button still takes Enter.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}

} // namespace dialogparts
