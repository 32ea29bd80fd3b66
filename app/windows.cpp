/*
 * Builds the windows and then wires them together. The main window comes first because it is the
 * parent of the others and of the sale flow, so Qt deletes them along with it. Connections are
 * made last, since they reach the windows through the accessors, which dereference the pointers
 * set here.
 */
#include "app/windows.h"

#include "app/main_window.h"
#include "app/sale_flow.h"
#include "app/slip_links.h"
#include "app/window_links.h"
#include "catalog/category_add_dialog.h"
#include "catalog/category_rename_dialog.h"
#include "catalog/goods_edit_dialog.h"
#include "catalog/goods_entry_dialog.h"
#include "catalog/price_list_dialog.h"
#include "catalog/subcategory_add_dialog.h"
#include "import/import_window.h"
#include "reports/reorder_window.h"
#include "reports/sales_chart_window.h"
#include "reports/sales_report_window.h"
#include "reports/stock_report_window.h"
#include "sales/receipt_window.h"
#include "sales/receipts_window.h"
#include "sales/sale_preparation_dialog.h"
#include "settings/about_box.h"
#include "settings/currency_dialog.h"
#include "stock/movement_report_window.h"
#include "stock/receiving_window.h"
#include "stock/return_dialog.h"
#include "stock/stock_taking_window.h"
#include "till/till_window.h"

Windows::Windows(Context& context)
{
    m_form1 = std::make_unique<TForm1>(context);
    // The other window pointers are not set yet, so setWindows must not reach through the registry
    // for any window but the main one.
    m_form1->setWindows(*this);
    QWidget* owner = m_form1.get();
    m_form2 = new TForm2(context, owner);
    m_form3 = new TForm3(context, owner);
    m_form4 = new TForm4(context, owner);
    m_form5 = new TForm5(context, owner);
    m_form6 = new TForm6(context, owner);
    m_form7 = new TForm7(context, owner);
    m_form8 = new TForm8(context, owner);
    m_form9 = new TForm9(context, owner);
    m_form10 = new TForm10(context, owner);
    m_aboutBox = new TAboutBox(context, owner);
    m_form12 = new TForm12(context, owner);
    m_form13 = new TForm13(context, owner);
    m_form14 = new TForm14(context, owner);
    m_reorder = new ReorderWindow(context, owner);
    m_salesChart = new SalesChartWindow(context, owner);
    // Takes references to the preparation and the receipt, so both must be made before it.
    m_saleFlow = new SaleFlow(context, *m_form1, *m_form5, *m_form6, owner);
    m_till = new TillWindow(context, owner);
    m_movements = new MovementReportWindow(context, owner);
    m_returns = new ReturnDialog(context, owner);
    m_import = new ImportWindow(context, owner);
    m_receiving = new ReceivingWindow(context, owner);
    m_stockTaking = new StockTakingWindow(context, owner);
    // A window that these calls connect has to be created above this point.
    m_form1->connectCatalog(*this);
    linkWindows(*this);
    linkSlip(context, *m_form6, *m_till);
}

// Defined here because deleting through unique_ptr needs the full TForm1, which the header only
// forward-declares.
Windows::~Windows() = default;
