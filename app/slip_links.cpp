#include "app/slip_links.h"

#include "common/guard.h"
#include "sales/receipt_window.h"
#include "slip/slip_print.h"

void linkSlip(Context& context, TForm6& receipt)
{
    QObject::connect(&receipt, &TForm6::slipAsked, &receipt,
                     [&context] { guarded(context.ui, [&] { slipprint::previewLastSale(context); }); });
}
