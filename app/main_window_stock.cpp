// The main window's stock commands: the movement report, receiving, returns and stock taking.

#include "app/main_window.h"
#include "app/windows.h"
#include "common/interaction.h"
#include "stock/movement_report_window.h"
#include "stock/receiving.h"
#include "stock/receiving_window.h"
#include "stock/return_dialog.h"
#include "stock/stock_taking_window.h"

// The stock commands prepare a window held by m_windows and then show it modally. Receiving has
// two ways in: an empty start from the menu, and one filled from a supplier's reorder.
void TForm1::MovementsClick()
{
    MovementReportWindow& report = m_windows->movements();
    report.prepareOpening();
    m_ctx.ui.showModal(report);
}

void TForm1::ReturnClick()
{
    ReturnDialog& dialog = m_windows->returns();
    dialog.prepareOpening();
    m_ctx.ui.showModal(dialog);
}

void TForm1::ReceivingClick()
{
    ReceivingWindow& window = m_windows->receiving();
    window.prepareOpening();
    m_ctx.ui.showModal(window);
}

void TForm1::receiveFromReorder(const QString& supplier)
{
    ReceivingWindow& window = m_windows->receiving();
    window.prepareOpening();
    // The lines go in after prepareOpening, so that preparing cannot undo them. When startWith
    // returns false, no window is shown.
    if (window.startWith(receiving::fromReorder(m_ctx.state, supplier)))
        m_ctx.ui.showModal(window);
}

void TForm1::StockTakingClick()
{
    StockTakingWindow& window = m_windows->stockTaking();
    window.prepareOpening();
    m_ctx.ui.showModal(window);
}
