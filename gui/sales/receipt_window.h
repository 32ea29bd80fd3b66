#pragma once

#include "common/context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class StringGridModel;
class StringGridView;
class TForm5;

// The open receipt and its commit. It tells the main window what happened through its signals.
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
    // The sale preparation dialog that shows this receipt from its "Ок"; handed in once both exist.
    void setPreparation(TForm5& preparation) { m_preparation = &preparation; }

signals:
    // The stock has changed: a commit sold some or all of the lines.
    void goodsSold();
    // "Еще": the user goes back to the main window to add lines to the open receipt.
    void moreGoodsWanted();
    // "Отмена": the receipt has been emptied.
    void receiptDropped();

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

    Context& m_ctx;
    TForm5* m_preparation = nullptr;
};
