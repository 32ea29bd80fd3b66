/*
 * Declares the receipt dialog, whose widgets are public and so open to code outside the class,
 * while the handlers stay private.
 */
#pragma once

#include "ui/context.h"

#include <QDialog>

// Forward declarations are enough here, since the class holds these types by pointer only.
class QLabel;
class QLineEdit;
class QPushButton;
class StringGridModel;
class StringGridView;

// The open receipt and its commit.
class TForm6 : public QDialog
{
    Q_OBJECT
public:
    TForm6(Context& context, QWidget* parent);

    StringGridView* StringGrid1;
    StringGridModel* receiptModel;
    QLabel* Label2;       // total
    QLineEdit* Edit1;     // amount received
    QLabel* Label5;       // change
    QPushButton* BitBtn1; // "Продать"
    QPushButton* BitBtn2; // "Еще"
    QPushButton* BitBtn3; // "Удалить"
    QPushButton* Button1; // "Отмена"

    void Reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Edit1Change();
    void StringGrid1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Button1Click();

    // Not owned: the context must outlive the dialog.
    Context& m_ctx;
};
