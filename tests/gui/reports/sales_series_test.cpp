/*
 * Checks the revenue and profit per day behind the sales chart, first as plain data and then as
 * drawn in the chart dialog. The fixture writes a journal of awkward records into the test folder;
 * salesseries::build reads it back and yields days, messages and a count of skipped records. The
 * dialog tests hand their checks to ui.whileModal and then trigger menu action N20, in that order,
 * as the checks must be waiting when the modal dialog opens.
 */
#include "files/file_storage.h"
#include "reports/sales_chart_window.h"
#include "reports/sales_report_build.h"
#include "reports/sales_series.h"
#include "store/numbers.h"
#include "store/sales_journal.h"
#include "support/app_test.h"
#include "support/qt_print.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QValueAxis>

namespace {

// One sum fills both the price and the sum field, and qty does not scale it. With sum 33,3,
// purchase price 11,1 and qty 2 the day gets revenue 33,3 and profit 33,3 - 2 * 11,1 = 11,1.
SaleRecord sale(const QString& date, const QString& sum, const QString& purchasePrice,
                const QString& qty = "1", const QString& category = QStringLiteral("Молоко"))
{
    return {date, category, QStringLiteral("Сыр"), qty, sum, sum, QStringLiteral("7"), purchasePrice};
}

class SalesSeriesTest : public AppTest
{
protected:
    void SetUp() override
    {
        for (const SaleRecord& s : {
                 sale("01.12.2024", "150", "100"),
                 sale("01.12.2024", "0,3", "0,1", "1", QStringLiteral("Хлеб")),
                 sale("_1.12.2024", "1000", "1"),       // struck out
                 sale("03.12.2024", "50", "0"),         // no purchase cost: revenue only
                 sale("03.12.2024", "40", "10", "два"), // quantity no number: revenue only
                 sale("03.12.2024", "много", "10"),     // sum no number: left out
                 sale("03.12.2024", "33,3", "11,1", "2"), sale("30.11.2024", "999", "1"), // before the range
                 sale("05.12.2024", "10", "12"),                                          // a loss
             })
            salesjournal::AppendSale(dir.path(), s);
    }
};

} // namespace

TEST_F(SalesSeriesTest, EveryDayOfTheRangeWithZeroForDaysWithoutSales)
{
    const auto series = salesseries::build(FileStorage(dir.path()), QDate(2024, 12, 1), QDate(2024, 12, 5));
    EXPECT_TRUE(series.messages.isEmpty());
    QStringList shown;
    // The amounts are compared as formatted text, which hides binary rounding: 33.3 - 2 * 11.1
    // need not be exactly 11.1 as a double.
    for (const salesseries::Day& d : series.days)
        shown << d.date.toString("dd.MM") + u' ' + numbers::general(d.revenue) + u'/' +
                     numbers::general(d.profit);
    // On the 1st 150 + 0,3 gives 150,3, and (150 - 100) + (0,3 - 0,1) gives 50,2. On the 3rd 50 +
    // 40 + 33,3 gives 123,3, while only the last of these has a usable cost and quantity and adds
    // profit 11,1. On the 5th 10 - 12 gives -2.
    EXPECT_EQ(shown,
              (QStringList{"01.12 150,3/50,2", "02.12 0/0", "03.12 123,3/11,1", "04.12 0/0", "05.12 10/-2"}));
}

TEST_F(SalesSeriesTest, EachDayAddsUpToThatDaysSalesReport)
{
    const auto series = salesseries::build(FileStorage(dir.path()), QDate(2024, 11, 29), QDate(2024, 12, 6));
    // 29.11 to 06.12 with both ends is eight days; an empty series would let the loop below pass
    // without comparing anything.
    ASSERT_EQ(series.days.size(), 8u);
    SaleRowTable rows;
    for (const salesseries::Day& d : series.days) {
        // The same day as both ends makes the report cover just that day, so chart and report have
        // to agree on which records count and what they add up to.
        const auto report = salesreport::build(FileStorage(dir.path()), rows,
                                               {d.date, d.date, false, {}, QStringLiteral("грн.")});
        EXPECT_EQ(numbers::general(d.revenue) + QStringLiteral(" грн."), report.revenueText)
            << d.date.toString().toStdString();
        EXPECT_EQ(numbers::general(d.profit) + QStringLiteral(" грн."), report.profitText)
            << d.date.toString().toStdString();
    }
}

TEST_F(SalesSeriesTest, TheReportsMessagesForAWrongRangeOrNoJournal)
{
    EXPECT_EQ(
        salesseries::build(FileStorage(dir.path()), QDate(2024, 12, 2), QDate(2024, 12, 1)).messages,
        QStringList{QStringLiteral("Дата начала отчета не может быть познее даты конца построение отчета!")});
    // Nothing sold yet: an empty chart, and nothing to say about it.
    const auto none = salesseries::build(std::nullopt, QDate(2024, 12, 1), QDate(2024, 12, 2));
    EXPECT_EQ(none.messages, QStringList());
    EXPECT_EQ(none.skipped, 0);
    EXPECT_EQ(none.days.size(), 2u);
}

TEST_F(SalesSeriesTest, RecordsWithAnUnreadableDateArePassedOverAndCounted)
{
    // Neither bad date names a day: one has letters, the other is well formed but February has no
    // 31st. The good sale comes last to show that reading goes on past them.
    for (const SaleRecord& s :
         {sale("ab.12.2024", "7", "1"), sale("31.02.2024", "7", "1"), sale("05.12.2024", "20", "10")})
        salesjournal::AppendSale(dir.path(), s);
    const auto series = salesseries::build(FileStorage(dir.path()), QDate(2024, 1, 1), QDate(2024, 12, 5));
    EXPECT_EQ(series.messages, QStringList());
    // The struck-out record of the fixture has no readable date either, yet it is not counted
    // here.
    EXPECT_EQ(series.skipped, 2);
    EXPECT_EQ(series.days.back().revenue, 30); // the loss of 10 and the sale after the bad records
    EXPECT_EQ(salesseries::skippedText(series.skipped),
              QStringLiteral("Пропущено записей с неверной датой: 2"));
    EXPECT_EQ(salesseries::skippedText(0), QString());
}

TEST(SalesAxisTest, LabelsAreRoundStepsWithTheDecimalsTheyNeed)
{
    // The step is (max - min) / (ticks - 1), as ticks counts both ends. For 0..150.3 the axis runs
    // to 200 with 5 ticks, a step of 50; with a low of -2 it starts a whole step lower, at -50,
    // and needs 6. A range of zero width becomes 0..1, so the axis still has a length.
    const struct
    {
        double low, high;
        double min, max;
        int ticks, decimals;
    } cases[] = {
        {0, 0.5, 0, 0.5, 6, 1},     {0, 150.3, 0, 200, 5, 0}, {-2, 150.3, -50, 200, 6, 0},
        {0, 0, 0, 1, 6, 1},         {0, 0.03, 0, 0.03, 4, 2}, {0, 12, 0, 15, 4, 0},
        {-0.25, 0, -0.25, 0, 6, 2}, {0, 1e6, 0, 1e6, 6, 0},
    };
    for (const auto& c : cases) {
        const salesseries::Axis a = salesseries::amountAxis(c.low, c.high);
        EXPECT_NEAR(a.min, c.min, 1e-12) << c.low << ".." << c.high;
        EXPECT_NEAR(a.max, c.max, 1e-12) << c.low << ".." << c.high;
        EXPECT_EQ(a.ticks, c.ticks) << c.low << ".." << c.high;
        EXPECT_EQ(a.decimals, c.decimals) << c.low << ".." << c.high;
    }
}

TEST_F(SalesSeriesTest, ChartOpensOnTheLastThirtyDaysAndBuildsAnotherRange)
{
    writeGoods({});
    start();
    clock.set(QDateTime(QDate(2024, 12, 21), QTime(9, 5, 7)));
    // A failed ASSERT inside the lambda leaves only the lambda; the lines after trigger() still
    // run.
    ui.whileModal([&](QDialog& d) {
        SalesChartWindow& chart = windows->salesChart();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Отчеты. График продаж"));
        EXPECT_EQ(child<QDateEdit>(chart, "DateTimePicker1").date(), QDate(2024, 11, 21));
        EXPECT_EQ(child<QDateEdit>(chart, "DateTimePicker2").date(), QDate(2024, 12, 21));
        EXPECT_EQ(chart.series().days.size(), 31u);
        child<QDateEdit>(chart, "DateTimePicker1").setDate(QDate(2024, 12, 3));
        child<QDateEdit>(chart, "DateTimePicker2").setDate(QDate(2024, 12, 3));
        click(d, "BitBtn1");
        ASSERT_EQ(chart.series().days.size(), 1u);
        EXPECT_EQ(chart.series().days[0].revenue, 123.3);
    });
    child<QAction>(main(), "N20").trigger();
    EXPECT_EQ(ui.messages(), QStringList());
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(SalesSeriesTest, ChartSaysWhatItPassedOverAndShowsADayUnderThePointer)
{
    // A bad date cannot be placed inside or outside a range, so this record is counted although
    // only 6 and 7 December are asked for.
    salesjournal::AppendSale(dir.path(), sale("3x.12.2024", "7", "1"));
    salesjournal::AppendSale(dir.path(), sale("06.12.2024", "0,5", "0,25"));
    writeGoods({});
    start();
    clock.set(QDateTime(QDate(2024, 12, 21), QTime(9, 5, 7)));
    ui.whileModal([&](QDialog& d) {
        SalesChartWindow& chart = windows->salesChart();
        child<QDateEdit>(chart, "DateTimePicker1").setDate(QDate(2024, 12, 6));
        child<QDateEdit>(chart, "DateTimePicker2").setDate(QDate(2024, 12, 7));
        click(d, "BitBtn1");
        EXPECT_EQ(child<QLabel>(chart, "Label1").text(),
                  QStringLiteral("Пропущено записей с неверной датой: 1"));
        auto* amounts = qobject_cast<QValueAxis*>(
            child<QChartView>(chart, "chartView").chart()->axes(Qt::Vertical).value(0));
        ASSERT_NE(amounts, nullptr);
        // The greatest amount is 0,5, so the axis runs 0..0.5 in steps of 0.1 and its labels need
        // one decimal.
        EXPECT_EQ(amounts->labelFormat(), QStringLiteral("%.1f"));
        EXPECT_EQ(amounts->max(), 0.5);

        d.resize(d.size());
        // mapToPosition works from the geometry of the plot area, so the chart is given the view's
        // size first.
        child<QChartView>(chart, "chartView").chart()->resize(child<QChartView>(chart, "chartView").size());
        QChart* c = child<QChartView>(chart, "chartView").chart();
        QAbstractSeries* revenue = c->series().value(0);
        // x is midnight of 6 December in milliseconds, y is half the day's revenue. The point,
        // moved 3 pixels to the right of midnight, then goes from chart to scene to view
        // coordinates, which dayTextAt takes.
        const QPointF at = c->mapToPosition(
            QPointF(double(QDate(2024, 12, 6).startOfDay().toMSecsSinceEpoch()), 0.25), revenue);
        const QPoint viewPoint =
            child<QChartView>(chart, "chartView").mapFromScene(c->mapToScene(at + QPointF(3, 0)));
        EXPECT_EQ(chart.dayTextAt(viewPoint),
                  QStringLiteral("06.12.2024\nВыручка: 0,5 грн.\nПрибыль: 0,25 грн."));
        EXPECT_EQ(chart.dayTextAt(QPoint(1, 1)), QString());
        if (qEnvironmentVariableIsSet("SKLADIX_KEEP_CHART"))
            d.grab().save(qEnvironmentVariable("SKLADIX_KEEP_CHART"));
    });
    child<QAction>(main(), "N20").trigger();
    EXPECT_EQ(ui.messages(), QStringList());
}

TEST_F(SalesSeriesTest, ChartWithoutAJournalOpensEmptyAndQuiet)
{
    ASSERT_TRUE(QFile::remove(path(salesjournal::FileName)));
    writeGoods({});
    start();
    ui.whileModal([&](QDialog&) {
        EXPECT_EQ(child<QLabel>(windows->salesChart(), "Label1").text(), QString());
        EXPECT_EQ(windows->salesChart().series().days.size(), 31u);
    });
    child<QAction>(main(), "N20").trigger();
    EXPECT_EQ(ui.messages(), QStringList());
    EXPECT_TRUE(ui.errors().isEmpty());
}
