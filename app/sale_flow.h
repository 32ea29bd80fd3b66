#pragma once

#include "common/context.h"

#include <QObject>

class TForm1;
class TForm5;
class TForm6;

// The way from a prepared line to the receipt, and what the main window shows of the receipt.
// "Ок" of the sale preparation shows the receipt modally with the preparation waiting behind it, or,
// when the receipt is already open beside the main window, has it show the new line. Any other showing
// of the receipt closes a preparation left open. The main window refreshes its list after a sale and
// offers "Продать по чеку" while a receipt waits for more goods.
class SaleFlow : public QObject
{
    Q_OBJECT
public:
    SaleFlow(Context& context, TForm1& main, TForm5& preparation, TForm6& receipt, QObject* parent);

private:
    void lineAdded();
    void receiptShown();

    Context& m_ctx;
    TForm1& m_main;
    TForm5& m_preparation;
    TForm6& m_receipt;
    // The receipt is modal over the preparation that showed it.
    bool m_receiptOverPreparation = false;
};
