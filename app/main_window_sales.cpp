// The main window's sales commands.

#include "app/main_window.h"
#include "app/windows.h"
#include "sales/receipt_window.h"
#include "sales/sale_preparation_dialog.h"

#include <QPushButton>

void TForm1::BitBtn3Click()
{
    m_windows->form5().openForSelectedGoods([this] { return selectedRowCode(); }, PriceType());
}

void TForm1::BitBtn7Click()
{
    BitBtn7->hide();
    TForm6& receipt = m_windows->form6();
    // Beside the main window, which stays usable.
    receipt.setModal(false);
    receipt.show();
    receipt.raise();
    receipt.activateWindow();
}
