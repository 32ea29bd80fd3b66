#pragma once

#include "reports/sales_series.h"
#include "ui/context.h"

#include <QDialog>

class QChartView;
class QDateEdit;
class QPushButton;

// Revenue and profit per day of a date range, as a chart.
class SalesChartWindow : public QDialog
{
    Q_OBJECT
public:
    SalesChartWindow(Context& context, QWidget* parent);

    QDateEdit* DateTimePicker1; // start date
    QDateEdit* DateTimePicker2; // end date
    QPushButton* BitBtn1;
    QChartView* chartView;

    // Before each showing: the 30 days before today to today, drawn at once.
    void prepareOpening();
    void build();
    // The series last drawn.
    const salesseries::Series& series() const { return m_series; }

private:
    Context& m_ctx;
    salesseries::Series m_series;
};
