/*
 * Draws the revenue and profit of a date range as two lines in a fixed-size dialog. prepareOpening
 * sets both date pickers and calls build, and the button calls the same build through the guard.
 * Each build reads the data folder again, passes the messages to the user and keeps the result in
 * m_series. It then replaces the whole chart, so nothing from the previous range stays on screen.
 */
#include "reports/sales_chart_window.h"

#include "store/app_state.h"
#include "store/clock.h"
#include "store/feature_texts.h"
#include "ui/guard.h"
#include "ui/interaction.h"
#include "ui/window_parts.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>
#include <algorithm>

using windowparts::named;

SalesChartWindow::SalesChartWindow(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("SalesChartWindow"));
    setWindowTitle(featuretexts::ChartTitle);
    setFixedSize(900, 560);

    QLabel* from = windowparts::label(this, featuretexts::ChartFrom, {8, 12, 16, 20});
    const auto picker = [this](const QRect& geometry, const char* name) {
        auto* d = named(new QDateEdit(this), name);
        d->setGeometry(geometry);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    };
    DateTimePicker1 = picker({28, 8, 110, 24}, "DateTimePicker1");
    QLabel* to = windowparts::label(this, featuretexts::ChartTo, {146, 12, 24, 20});
    DateTimePicker2 = picker({172, 8, 110, 24}, "DateTimePicker2");
    from->setBuddy(DateTimePicker1);
    to->setBuddy(DateTimePicker2);
    BitBtn1 = windowparts::button(this, featuretexts::ChartBuild, {296, 6, 100, 28}, "BitBtn1");

    chartView = named(new QChartView(this), "chartView");
    chartView->setGeometry(8, 40, 884, 512);
    chartView->setRenderHint(QPainter::Antialiasing);

    connectGuarded(this, m_ctx.ui, BitBtn1, &QPushButton::clicked, &SalesChartWindow::build);
}

void SalesChartWindow::prepareOpening()
{
    const QDate today = m_ctx.clock.now().date();
    // Both ends count, so the default range holds 31 days.
    DateTimePicker1->setDate(today.addDays(-30));
    DateTimePicker2->setDate(today);
    build();
}

void SalesChartWindow::build()
{
    m_series = salesseries::build(m_ctx.state.dataDir, DateTimePicker1->date(), DateTimePicker2->date());
    for (const QString& m : m_series.messages)
        m_ctx.ui.message(m);

    auto* chart = new QChart;
    auto* revenue = new QLineSeries;
    revenue->setName(featuretexts::ChartRevenue);
    auto* profit = new QLineSeries;
    profit->setName(featuretexts::ChartProfit);
    // Starting both at 0 keeps the zero line inside the amount axis, even when each value is
    // positive.
    double low = 0;
    double high = 0;
    for (const salesseries::Day& d : m_series.days) {
        // QDateTimeAxis takes positions as milliseconds since the epoch, so a day is placed at its
        // local start, the same moment the range below uses.
        const double x = double(d.date.startOfDay().toMSecsSinceEpoch());
        revenue->append(x, d.revenue);
        profit->append(x, d.profit);
        low = std::min({low, d.revenue, d.profit});
        high = std::max({high, d.revenue, d.profit});
    }
    chart->addSeries(revenue);
    chart->addSeries(profit);

    auto* days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("dd.MM"));
    days->setTitleText(featuretexts::ChartDays);
    // A start after the end gives no days, and front() and back() need at least one.
    if (!m_series.days.empty()) {
        days->setRange(m_series.days.front().date.startOfDay(), m_series.days.back().date.startOfDay());
        // One day still gets 2 ticks, and a long range stops at 11: the default 31 days span 30
        // days in 10 steps, a tick every 3 days.
        days->setTickCount(int(std::clamp<size_t>(m_series.days.size(), 2, 11)));
    }
    auto* amounts = new QValueAxis;
    amounts->setTitleText(featuretexts::ChartAmount + m_ctx.state.Currency);
    // Without sales both bounds are 0, and the axis runs from 0 to 1 instead of having no height.
    amounts->setRange(low, high > low ? high : low + 1);
    amounts->applyNiceNumbers();
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    // A series can be attached only to an axis of its own chart, so this follows addSeries and
    // addAxis.
    for (QLineSeries* s : {revenue, profit}) {
        s->attachAxis(days);
        s->attachAxis(amounts);
    }
    chart->legend()->setAlignment(Qt::AlignTop);
    // setChart takes ownership of the new chart and releases the old one to the caller, so the old
    // one is deleted here, along with its series and axes.
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    delete old;
}
