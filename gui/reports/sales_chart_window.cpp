/*
 * Draws revenue and profit per day as two lines and shows a day's figures as the mouse moves over
 * the plot. prepareOpening sets the date range and calls build, and the button calls build again
 * for the dates then chosen. build replaces m_series and the chart together, and dayTextAt relies
 * on their match: it turns a point into a date through the chart and looks that day up in
 * m_series. eventFilter feeds it the mouse moves and shows the result as a tooltip.
 */
#include "reports/sales_chart_window.h"

#include "common/busy_texts.h"
#include "common/busy_work.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/window_parts.h"
#include "reports/sales_chart_texts.h"
#include "store/app_state.h"
#include "store/clock.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

using windowparts::named;

SalesChartWindow::SalesChartWindow(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("SalesChartWindow"));
    setWindowTitle(charttexts::Title);
    setFixedSize(900, 560);

    QLabel* from = windowparts::label(this, charttexts::From, {8, 12, 16, 20});
    const auto picker = [this](const QRect& geometry, const char* name) {
        auto* d = named(new QDateEdit(this), name);
        d->setGeometry(geometry);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    };
    DateTimePicker1 = picker({28, 8, 110, 24}, "DateTimePicker1");
    QLabel* to = windowparts::label(this, charttexts::To, {146, 12, 24, 20});
    DateTimePicker2 = picker({172, 8, 110, 24}, "DateTimePicker2");
    from->setBuddy(DateTimePicker1);
    to->setBuddy(DateTimePicker2);
    BitBtn1 = windowparts::button(this, charttexts::Build, {296, 6, 100, 28}, "BitBtn1");
    Label1 = windowparts::label(this, QString(), {410, 12, 482, 20}, "Label1");

    chartView = named(new QChartView(this), "chartView");
    chartView->setGeometry(8, 40, 884, 512);
    chartView->setRenderHint(QPainter::Antialiasing);
    // With tracking on, moves arrive even when no button is held. The viewport is the widget that
    // receives them, so the filter is installed there and not on the view.
    chartView->setMouseTracking(true);
    chartView->viewport()->setMouseTracking(true);
    chartView->viewport()->installEventFilter(this);

    connectGuarded(this, m_ctx.ui, BitBtn1, &QPushButton::clicked, &SalesChartWindow::build);
}

void SalesChartWindow::prepareOpening()
{
    const QDate today = m_ctx.clock.now().date();
    // Both ends counted, this gives 31 dates: for 31 March the range starts on 1 March.
    DateTimePicker1->setDate(today.addDays(-30));
    DateTimePicker2->setDate(today);
    build();
}

void SalesChartWindow::build()
{
    {
        // The inner block ends the busy state before any message is shown.
        const BusyWork busy(m_ctx.ui, busytexts::Chart);
        salesseries::Series series =
            salesseries::build(m_ctx.state.storage(), DateTimePicker1->date(), DateTimePicker2->date());
        // Stopped, the former chart stays.
        if (busy.stopped())
            return;
        // Taken over only after the check for a stop, so m_series keeps matching the chart on
        // screen.
        m_series = std::move(series);
    }
    for (const QString& m : m_series.messages)
        m_ctx.ui.message(m);
    Label1->setText(salesseries::skippedText(m_series.skipped));

    auto* chart = new QChart;
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    auto* revenue = new QLineSeries;
    revenue->setName(charttexts::Revenue);
    auto* profit = new QLineSeries;
    profit->setName(charttexts::Profit);
    // Starting from 0 keeps zero within the range: amounts from 200 to 500 give 0 to 500, and a
    // loss of 50 moves the lower end to -50.
    double low = 0;
    double high = 0;
    for (const salesseries::Day& d : m_series.days) {
        // A day stands at its local midnight in milliseconds, the unit of QDateTimeAxis; dayTextAt
        // reverses this.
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
    days->setTitleText(charttexts::Days);
    if (!m_series.days.empty()) {
        days->setRange(m_series.days.front().date.startOfDay(), m_series.days.back().date.startOfDay());
        // An axis needs two ticks even for a single day, and more than 11 are not used: 31 days
        // get 11 ticks, one every three days.
        days->setTickCount(int(std::clamp<size_t>(m_series.days.size(), 2, 11)));
    }
    auto* amounts = new QValueAxis;
    amounts->setTitleText(charttexts::Amount + m_ctx.state.Currency);
    const salesseries::Axis axis = salesseries::amountAxis(low, high);
    amounts->setRange(axis.min, axis.max);
    amounts->setTickCount(axis.ticks);
    // Only %1 is replaced, so two decimals give the printf format %.2f.
    amounts->setLabelFormat(QStringLiteral("%.%1f").arg(axis.decimals));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    // A series can be attached to an axis only when both are already in the chart, hence the order
    // of these steps.
    for (QLineSeries* s : {revenue, profit}) {
        s->attachAxis(days);
        s->attachAxis(amounts);
    }
    chart->legend()->setAlignment(Qt::AlignTop);
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    // setChart does not delete the former chart but leaves it to the caller. Its series and axes
    // go with it.
    delete old;
}

QString SalesChartWindow::dayTextAt(const QPoint& viewPoint) const
{
    QChart* chart = chartView->chart();
    if (!chart || m_series.days.empty() || chart->series().isEmpty())
        return {};
    const QPointF scenePoint = chartView->mapToScene(viewPoint);
    const QPointF chartPoint = chart->mapFromScene(scenePoint);
    if (!chart->plotArea().contains(chartPoint))
        return {};
    // Both series share the same axes, so the first one serves for the mapping.
    const QPointF value = chart->mapToValue(chartPoint, chart->series().constFirst());
    const QDate first = m_series.days.front().date;
    // Rounding picks the nearest midnight: 1.6 days after the first gives 2. It also absorbs the
    // hour by which a clock change shifts local midnight. The offset then serves as an index,
    // which works only while m_series.days holds one entry per date without gaps.
    const qint64 offset =
        std::llround((value.x() - double(first.startOfDay().toMSecsSinceEpoch())) / 86400000.0);
    // The plot may reach half a day or more past the outer points, so the index is held within the
    // list.
    const qint64 index = std::clamp<qint64>(offset, 0, qint64(m_series.days.size()) - 1);
    return salesseries::dayText(m_series.days[size_t(index)], m_ctx.state.Currency);
}

bool SalesChartWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == chartView->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QString text = dayTextAt(at);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(chartView->viewport()->mapToGlobal(at), text, chartView->viewport());
    }
    // The move is passed on rather than consumed, so the chart view still handles it.
    return QDialog::eventFilter(watched, event);
}
