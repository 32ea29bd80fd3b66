// The main window's sales commands.

#include "app/main_window.h"
#include "app/windows.h"
#include "sales/receipt_window.h"
#include "sales/sale_preparation_dialog.h"
#include "till/till_window.h"

#include <QPushButton>

// Opens the sale dialog, receipt and till; the dialog gets a callable, so the row's code is read
// when it asks.
void TForm1::BitBtn3Click()
{
    m_windows->salePreparation().openForSelectedGoods([this] { return selectedRowCode(); }, PriceType());
}

void TForm1::BitBtn7Click()
{
    // Stays hidden until offerSellByReceipt(true) shows it again.
    BitBtn7->hide();
    m_windows->receipt().openBeside();
}

void TForm1::offerSellByReceipt(bool offered)
{
    BitBtn7->setVisible(offered);
}

void TForm1::N21Click()
{
    m_windows->till().openBeside();
}
