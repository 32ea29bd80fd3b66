#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The small pieces every window is built from: a fixed-size window with close and minimise controls,
// and controls at absolute places, named as the rest of the program calls them.
namespace windowparts {

void setFixed(QDialog& dialog, int width, int height);
// The widget, with the object name the rest of the program finds it by.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
// A label sized to its text, or one of a given size; the name may be left out.
QLabel* label(QWidget* parent, const QString& text, QPoint at, const char* name = nullptr);
QLabel* label(QWidget* parent, const QString& text, const QRect& geometry, const char* name = nullptr);
QLineEdit* edit(QWidget* parent, const QRect& geometry, const char* name, int maxLength = 32767);

enum class EnterPresses { FocusedButton, Nothing };
// With EnterPresses::Nothing a focused button ignores Enter, so that Enter in a field never presses it.
QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry, const char* name,
                    EnterPresses enter = EnterPresses::FocusedButton);

} // namespace windowparts
