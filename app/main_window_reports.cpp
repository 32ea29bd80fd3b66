// The main window's report commands.

#include "app/main_window.h"
#include "app/windows.h"
#include "common/interaction.h"
#include "reports/reorder_window.h"
#include "reports/sales_chart_window.h"
#include "reports/sales_report_window.h"
#include "reports/stock_report_window.h"

// Each command takes a report window from m_windows, prepares it and then shows it modally. The
// window belongs to m_windows and outlives the command, so prepareOpening has to run before each
// showing, not just the first.
void TForm1::N5Click()
{
    TForm8& report = m_windows->form8();
    report.prepareOpening();
    m_ctx.ui.showModal(report);
}

void TForm1::N6Click()
{
    TForm12& report = m_windows->form12();
    report.prepareOpening();
    m_ctx.ui.showModal(report);
}

void TForm1::N19Click()
{
    ReorderWindow& report = m_windows->reorder();
    report.prepareOpening();
    m_ctx.ui.showModal(report);
}

void TForm1::N20Click()
{
    SalesChartWindow& chart = m_windows->salesChart();
    chart.prepareOpening();
    m_ctx.ui.showModal(chart);
}
