#include "app/window_links.h"

#include "app/main_window.h"
#include "app/windows.h"
#include "reports/stock_report_window.h"
#include "sales/receipt_window.h"
#include "sales/sale_preparation_dialog.h"

#include <QPushButton>

void linkWindows(Windows& windows)
{
    TForm1& main = windows.form1();
    TForm5& preparation = windows.form5();
    TForm6& receipt = windows.form6();
    preparation.setReceipt(receipt);
    receipt.setPreparation(preparation);

    QObject::connect(&receipt, &TForm6::goodsSold, &main, [&main] { main.Load(); });
    QObject::connect(&receipt, &TForm6::moreGoodsWanted, &main, [&main] {
        main.BitBtn7->show();
        main.activateWindow();
    });
    QObject::connect(&receipt, &TForm6::receiptDropped, main.BitBtn7, &QWidget::hide);
    // The stock report's tree sets the current category; the main tree and list follow it at once.
    QObject::connect(&windows.form12(), &TForm12::categoryChosen, &main,
                     [&main](qsizetype node) { main.showCurrentCategory(node); });
}
