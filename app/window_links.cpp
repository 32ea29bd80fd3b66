#include "app/window_links.h"

#include "app/main_window.h"
#include "app/windows.h"
#include "import/import_window.h"
#include "reports/reorder_window.h"
#include "reports/stock_report_window.h"
#include "stock/receiving_window.h"
#include "stock/return_dialog.h"

void linkWindows(Windows& windows)
{
    TForm1& main = windows.mainWindow();
    // The stock report's tree sets the current category; the main tree and list follow it at once.
    QObject::connect(&windows.stockReport(), &TForm12::categoryChosen, &main,
                     [&main](qsizetype node) { main.showCurrentCategory(node); });
    // A return raises a stock that the goods list shows.
    QObject::connect(&windows.returns(), &ReturnDialog::goodsReturned, &main, [&main] { main.Load(); });
    QObject::connect(&windows.receiving(), &ReceivingWindow::goodsReceived, &main, [&main] { main.Load(); });
    QObject::connect(&windows.reorder(), &ReorderWindow::receivingAsked, &main,
                     [&main](const QString& supplier) { main.receiveFromReorder(supplier); });
    // Imported goods are listed at once.
    QObject::connect(&windows.goodsImport(), &ImportWindow::goodsImported, &main, [&main] { main.Load(); });
}
