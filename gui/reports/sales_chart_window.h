#pragma once

#include "common/context.h"
#include "reports/sales_series.h"

#include <QDialog>

class QChartView;
class QDateEdit;
class QLabel;
class QPushButton;

// Revenue and profit per day of a date range, as a chart.
class SalesChartWindow : public QDialog
{
    Q_OBJECT
public:
    SalesChartWindow(Context& context, QWidget* parent);

    // Before each showing: the 30 days before today to today, drawn at once.
    void prepareOpening();
    void build();
    // The series last drawn.
    const salesseries::Series& series() const { return m_series; }
    // The text shown for the day nearest to a point of the chart view; empty off the plot.
    QString dayTextAt(const QPoint& viewPoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateEdit* DateTimePicker1; // start date
    QDateEdit* DateTimePicker2; // end date
    QPushButton* BitBtn1;
    QLabel* Label1; // what was passed over in the journal
    QChartView* chartView;

    Context& m_ctx;
    salesseries::Series m_series;
};
