#pragma once

#include "common/context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Currency setting: the text written after money totals.
class TForm14 : public QDialog
{
    Q_OBJECT
public:
    TForm14(Context& context, QWidget* parent);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Ок"

    // Writes the text to settings.ini and makes it the currency; a failed write keeps the dialog open.
    void BitBtn1Click();

private:
    Context& m_ctx;
};
