/*
 * Checks the daily revenue and profit figures built from a sales journal, and the chart window
 * that shows them. The fixture fills a journal in the test's own folder before each test. The
 * tests build series over different date ranges and compare them with fixed numbers, with the
 * sales report of the same day, and with the messages for a wrong range or an absent journal. The
 * last test starts the whole program over that folder and works the window from inside a queued
 * modal action.
 */
#include "reports/sales_chart_window.h"
#include "reports/sales_report_build.h"
#include "reports/sales_series.h"
#include "store/numbers.h"
#include "store/sales_journal.h"
#include "support/app_test.h"
#include "support/qt_print.h"

#include <QDateEdit>

namespace {

// The sum goes into two neighbouring fields, so they always agree in these records. The purchase
// price is per unit: a test that passes a quantity of 2 must expect the cost twice.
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
                 // Two sales on one day in different categories must be added together, and the
                 // decimal comma must be understood.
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
    const auto series = salesseries::build(dir.path(), QDate(2024, 12, 1), QDate(2024, 12, 5));
    EXPECT_TRUE(series.messages.isEmpty());
    QStringList shown;
    for (const salesseries::Day& d : series.days)
        shown << d.date.toString("dd.MM") + u' ' + numbers::general(d.revenue) + u'/' +
                     numbers::general(d.profit);
    // Profit is the sum less purchase price times quantity. On 01.12 that is (150 - 100) + (0,3 -
    // 0,1) = 50,2. On 03.12 the revenue is 50 + 40 + 33,3 = 123,3, while just the last of these
    // has a usable cost: 33,3 - 2 * 11,1 = 11,1.
    EXPECT_EQ(shown,
              (QStringList{"01.12 150,3/50,2", "02.12 0/0", "03.12 123,3/11,1", "04.12 0/0", "05.12 10/-2"}));
}

TEST_F(SalesSeriesTest, EachDayAddsUpToThatDaysSalesReport)
{
    // The range starts a day before the earliest sale and ends a day after the last, so it also
    // takes in the 999 of 30.11 and empty days at both ends: 2 days of November and 6 of December.
    const auto series = salesseries::build(dir.path(), QDate(2024, 11, 29), QDate(2024, 12, 6));
    ASSERT_EQ(series.days.size(), 8u);
    SaleRowTable rows;
    for (const salesseries::Day& d : series.days) {
        // The report covers a single day because both of its ends are the same date.
        const auto report =
            salesreport::build(dir.path(), rows, {d.date, d.date, false, {}, QStringLiteral("грн.")});
        EXPECT_EQ(numbers::general(d.revenue) + QStringLiteral(" грн."), report.revenueText)
            << d.date.toString().toStdString();
        EXPECT_EQ(numbers::general(d.profit) + QStringLiteral(" грн."), report.profitText)
            << d.date.toString().toStdString();
    }
}

TEST_F(SalesSeriesTest, TheReportsMessagesForAWrongRangeOrNoJournal)
{
    EXPECT_EQ(
        salesseries::build(dir.path(), QDate(2024, 12, 2), QDate(2024, 12, 1)).messages,
        QStringList{QStringLiteral("Дата начала отчета не может быть познее даты конца построение отчета!")});
    // Without a folder the message appears, yet the series still holds a day for each date of the
    // range.
    const auto none = salesseries::build(std::nullopt, QDate(2024, 12, 1), QDate(2024, 12, 2));
    EXPECT_EQ(none.messages,
              QStringList{QStringLiteral("Ошибка при построении отчета. Файл отчета не обнаружен. "
                                         "Возможно, Вы еще ничего не продали")});
    EXPECT_EQ(none.days.size(), 2u);
}

TEST_F(SalesSeriesTest, ChartOpensOnTheLastThirtyDaysAndBuildsAnotherRange)
{
    // The goods file has to be there before the start, which reads the folder as it stands.
    writeGoods({});
    start();
    clock.set(QDateTime(QDate(2024, 12, 21), QTime(9, 5, 7)));
    // Queued before the window is opened, because the action runs inside the trigger() below. Were
    // no modal window to open, the action would stay queued and fail the test in TearDown.
    ui.whileModal([&](QDialog& d) {
        SalesChartWindow& chart = windows->salesChart();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Отчеты. График продаж"));
        EXPECT_EQ(chart.DateTimePicker1->date(), QDate(2024, 11, 21));
        EXPECT_EQ(chart.DateTimePicker2->date(), QDate(2024, 12, 21));
        // Thirty days back plus today: 10 days of November and 21 of December.
        EXPECT_EQ(chart.series().days.size(), 31u);
        chart.DateTimePicker1->setDate(QDate(2024, 12, 3));
        chart.DateTimePicker2->setDate(QDate(2024, 12, 3));
        click(d, "BitBtn1");
        // A failed ASSERT leaves just this lambda, which is enough to keep days[0] below from
        // reading an empty series.
        ASSERT_EQ(chart.series().days.size(), 1u);
        EXPECT_EQ(chart.series().days[0].revenue, 123.3);
    });
    main().N20->trigger();
    EXPECT_EQ(ui.messages(), QStringList());
    EXPECT_TRUE(ui.errors().isEmpty());
}
