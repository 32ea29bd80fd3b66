#include "app/slip_links.h"

#include "common/guard.h"
#include "sales/receipt_window.h"
#include "slip/slip_print.h"
#include "till/till_window.h"

void linkSlip(Context& context, TForm6& receipt, TillWindow& till)
{
    QObject::connect(&receipt, &TForm6::slipAsked, &receipt,
                     [&context] { guarded(context.ui, [&] { slipprint::previewLastSale(context); }); });
    // At the till the slip follows the sale: straight to the printer when the settings say so.
    till.setSlipAvailable(true);
    QObject::connect(&till, &TillWindow::slipRequested, &till,
                     [&context] { guarded(context.ui, [&] { slipprint::printAfterSale(context); }); });
}
