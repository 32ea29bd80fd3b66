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

    // Shows the dialog modally on the currency text now in use.
    void openFor(const QString& currency);
    // Writes the text to settings.ini and makes it the currency; a failed write keeps the dialog open.
    void BitBtn1Click();

private:
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Ок"

    Context& m_ctx;
};
