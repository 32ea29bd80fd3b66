#pragma once

#include "common/context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class StringGridModel;
class StringGridView;

// The open receipt and its commit. It tells the main window what happened through its signals.
class TForm6 : public QDialog
{
    Q_OBJECT
public:
    TForm6(Context& context, QWidget* parent);

    void Reload();
    // Shows the receipt without making it modal, so that the main window stays usable beside it.
    void openBeside();

signals:
    // Each showing, before the lines are shown.
    void shown();
    // The stock has changed: a commit sold some or all of the lines.
    void goodsSold();
    // "Еще" offers the way back to the open receipt (the user goes to the main window to add lines);
    // "Отмена" withdraws it, the receipt having been emptied.
    void sellByReceiptOffered(bool offered);
    // "Товарный чек…" of the grid's context menu: the slip of the receipt sold last is asked for.
    void slipAsked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    StringGridView* StringGrid1;
    StringGridModel* receiptModel;
    QLabel* Label2;       // total
    QLineEdit* Edit1;     // amount received
    QLabel* Label5;       // change
    QPushButton* BitBtn1; // "Продать"
    QPushButton* BitBtn2; // "Еще"
    QPushButton* BitBtn3; // "Удалить"
    QPushButton* Button1; // "Отмена"

    void FormShow();
    void Edit1Change();
    void StringGrid1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Button1Click();

    Context& m_ctx;
};
