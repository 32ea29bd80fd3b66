#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The small pieces every catalog dialog is built from: a fixed-size window with close and minimise
// controls, and controls at absolute places, named as the rest of the program calls them.
namespace dialogparts {

void setFixed(QDialog& dialog, int width, int height);
QLabel* label(QWidget* parent, const QString& text, QPoint at, const char* name);
QLineEdit* edit(QWidget* parent, const QRect& geometry, const char* name, int maxLength = 32767);
QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry, const char* name);

} // namespace dialogparts
