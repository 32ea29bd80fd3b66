/*
 * Builds the controls of fixed-layout windows in one step each: create, name, place. The parent
 * passed in owns the new control, so callers may keep the returned pointer but must not outlive
 * the parent with it.
 */
#include "common/window_parts.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace windowparts {

void setFixed(QDialog& dialog, int width, int height)
{
    // Changing the flags hides a window already on screen, so call this before showing it.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFixedSize(width, height);
}

QLabel* label(QWidget* parent, const QString& text, QPoint at, const char* name)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->move(at);
    // The size fits the present text and font only; a longer text set later needs another
    // adjustSize.
    l->adjustSize();
    return l;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& geometry, const char* name)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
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

QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry, const char* name,
                    EnterPresses enter)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    // In a dialog, an auto-default button is pressed by Enter while it has the focus; turning this
    // off prevents that.
    b->setAutoDefault(enter == EnterPresses::FocusedButton);
    b->setDefault(false);
    return b;
}

} // namespace windowparts
