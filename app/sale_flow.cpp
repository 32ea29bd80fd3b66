/*
 * Two signals drive this: lineAdded opens or reloads the receipt, and the receipt's shown signal
 * may close the preparation, with m_receiptOverPreparation telling the two showings apart.
 */
#include "app/sale_flow.h"

#include "app/main_window.h"
#include "common/interaction.h"
#include "sales/receipt_window.h"
#include "sales/sale_preparation_dialog.h"

#include <QScopedValueRollback>

SaleFlow::SaleFlow(Context& context, TForm1& main, TForm5& preparation, TForm6& receipt, QObject* parent)
    : QObject(parent), m_ctx(context), m_main(main), m_preparation(preparation), m_receipt(receipt)
{
    connect(&preparation, &TForm5::lineAdded, this, &SaleFlow::lineAdded);
    connect(&receipt, &TForm6::shown, this, &SaleFlow::receiptShown);
    connect(&receipt, &TForm6::goodsSold, &main, [&main] { main.Load(); });
    connect(&receipt, &TForm6::sellByReceiptOffered, &main, [&main](bool offered) {
        main.offerSellByReceipt(offered);
        if (offered)
            main.activateWindow();
    });
}

void SaleFlow::lineAdded()
{
    if (m_receipt.isVisible()) {
        m_receipt.Reload();
        return;
    }
    // Must be set before showModal: shown arrives during that call, and receiptShown would
    // otherwise close the preparation waiting behind. It falls back when the receipt closes.
    const QScopedValueRollback<bool> over(m_receiptOverPreparation, true);
    m_ctx.ui.showModal(m_receipt);
}

void SaleFlow::receiptShown()
{
    if (!m_receiptOverPreparation && m_preparation.isVisible())
        m_preparation.close();
}
