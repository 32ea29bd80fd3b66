#include "app/window_links.h"

#include "app/main_window.h"
#include "app/windows.h"
#include "catalog/goods_entry_dialog.h"
#include "common/interaction.h"
#include "import/import_window.h"
#include "reports/reorder_window.h"
#include "reports/stock_report_window.h"
#include "sales/receipt_window.h"
#include "stock/receiving_window.h"
#include "stock/return_dialog.h"
#include "stock/stock_taking_window.h"
#include "till/till_window.h"

#include <QLineEdit>

namespace {

// The till sells from the main window's price type, on the receipt "Чек" shows.
void linkTill(Windows& windows)
{
    TForm1& main = windows.mainWindow();
    TillWindow& till = windows.till();
    TForm6& receipt = windows.receipt();
    till.setPriceType([&main] { return main.PriceType(); });
    QObject::connect(&till, &TillWindow::goodsSold, &main, [&main] { main.Load(); });
    QObject::connect(&main, &TForm1::goodsChangedElsewhere, &till, &TillWindow::goodsChanged);
    QObject::connect(&till, &TillWindow::receiptChanged, &receipt, [&receipt] {
        if (receipt.isVisible())
            receipt.Reload();
    });
    QObject::connect(&till, &TillWindow::receiptLeft, &main, [&main](bool waiting) {
        if (waiting)
            main.offerSellByReceipt(true);
    });
}

} // namespace

void linkWindows(Windows& windows)
{
    TForm1& main = windows.mainWindow();
    // The stock report's tree sets the current category; the main tree and list follow it at once.
    QObject::connect(&windows.stockReport(), &TForm12::categoryChosen, &main,
                     [&main](qsizetype node) { main.showCurrentCategory(node); });
    linkTill(windows);
    // A return raises a stock that the goods list shows.
    QObject::connect(&windows.returns(), &ReturnDialog::goodsReturned, &main, [&main] { main.Load(); });
    QObject::connect(&windows.receiving(), &ReceivingWindow::goodsReceived, &main, [&main] { main.Load(); });
    QObject::connect(&windows.stockTaking(), &StockTakingWindow::goodsCounted, &main,
                     [&main] { main.Load(); });
    QObject::connect(&windows.receiving(), &ReceivingWindow::goodsAdded, &main, [&main] { main.Load(); });
    // New goods entered from a receiving document come in by its line: a stock typed in the entry as
    // well would count them twice, so it starts at 0.
    windows.receiving().setGoodsEntry([](Context& context, QWidget& parent) {
        TForm4 entry(context, &parent);
        if (auto* stock = entry.findChild<QLineEdit*>(QStringLiteral("Edit6")))
            stock->setText(QStringLiteral("0"));
        context.ui.showModal(entry);
    });
    QObject::connect(&windows.reorder(), &ReorderWindow::receivingAsked, &main,
                     [&main](const QString& supplier) { main.receiveFromReorder(supplier); });
    // Imported goods are listed at once.
    QObject::connect(&windows.goodsImport(), &ImportWindow::goodsImported, &main, [&main] { main.Load(); });
    main.watchStore();
}
