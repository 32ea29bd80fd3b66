// Report builds the user stops part-way: the former report stays on screen, and its journal copy.

#include "common/busy_texts.h"
#include "common/string_grid.h"
#include "reports/reorder_window.h"
#include "reports/sales_chart_window.h"
#include "reports/sales_report_model.h"
#include "reports/sales_report_window.h"
#include "reports/stock_report_model.h"
#include "reports/stock_report_window.h"
#include "store/sales_journal.h"
#include "support/app_test.h"

#include <QAction>
#include <QChartView>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>

namespace {

// The records differ only in date and name, so a list of names shows which days a report covers.
SaleRecord sale(const QString& date, const QString& name)
{
    return {date,
            QStringLiteral("Молоко"),
            name,
            QStringLiteral("1"),
            QStringLiteral("150"),
            QStringLiteral("150"),
            QStringLiteral("3"),
            QStringLiteral("100")};
}

// The tests share one pattern: build a report, arm ui.cancelProgressAt(0), ask for a different
// one, and expect the former content untouched. The cancel serves one build only, so a request
// made again afterwards goes through.
class StoppedBuildsTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}, {0, QStringLiteral("Хлеб")}});
        for (const SaleRecord& s : {sale("20.12.2024", "Вчера"), sale("21.12.2024", "Айран")})
            salesjournal::AppendSale(dir.path(), s);
        GoodsItem kefir = goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "3", "15", "12", "10");
        GoodsItem loaf = goods(QStringLiteral("Хлеб"), QStringLiteral("Батон"), "2", "4", "3", "2,5");
        // Stock 3 against a minimum of 10, and 2 against 6, puts both goods on the reorder list;
        // two suppliers give two subtotal rows.
        kefir.MinStock = QStringLiteral("10");
        kefir.Supplier = QStringLiteral("Ромашка");
        loaf.MinStock = QStringLiteral("6");
        loaf.Supplier = QStringLiteral("Хлебзавод");
        writeGoods({kefir, loaf});
        start();
    }
    // rowCount() leaves out the header and gridRowCount() counts it, hence <= here and < in the
    // other two helpers.
    QStringList sold() const
    {
        const auto& model = gridModel<SalesReportModel>(windows->form8(), "StringGrid1");
        QStringList out;
        for (int r = 1; r <= model.rowCount(); ++r)
            out << model.cell(r, 3);
        return out;
    }
    // Subtotal rows come back too, with their caption in the name column.
    QStringList toOrder() const
    {
        const auto& model = gridModel<StringGridModel>(windows->reorder(), "StringGrid1");
        QStringList out;
        for (int r = 1; r < model.gridRowCount(); ++r)
            out << model.cell(r, 2);
        return out;
    }
    QStringList inStock() const
    {
        const auto& model = gridModel<StockReportModel>(windows->form12(), "StringGrid1");
        QStringList out;
        for (int r = 1; r < model.gridRowCount(); ++r)
            out << model.cell(r, 1);
        return out;
    }
};

} // namespace

TEST_F(StoppedBuildsTest, AStoppedSalesReportLeavesTheFormerRowsAndJournalCopy)
{
    TForm8& report = windows->form8();
    report.prepareOpening();
    click(report, "BitBtn1");
    ASSERT_EQ(sold(), QStringList{"Айран"});
    // Taken before the stopped build: the generation number ties the rows on screen to the copy of
    // the journal they belong to, so neither may change while those rows stay.
    const quint64 generation = state->SaleRows.generation;
    const QByteArray copy = state->SaleRows.records;

    // A wider range, so a build that went through would show the sale of the 20th as well.
    child<QDateEdit>(report, "DateTimePicker1").setDate(QDate(2024, 12, 20));
    ui.cancelProgressAt(0);
    click(report, "BitBtn1");
    // One for the finished build, one for the stopped one.
    ASSERT_EQ(ui.progressShown.size(), 2u);
    EXPECT_EQ(ui.progressShown[1].label, busytexts::Report);
    EXPECT_EQ(sold(), QStringList{"Айран"});
    EXPECT_EQ(child<QLabel>(report, "Label6").text(), QStringLiteral("150 грн."));
    EXPECT_EQ(state->SaleRows.generation, generation);
    EXPECT_EQ(state->SaleRows.records, copy);
    // The rows left on screen still strike out their own record.
    EXPECT_EQ(gridModel<SalesReportModel>(report, "StringGrid1").generation(), generation);

    // The date field kept the 20th, so the same click now gives both sales.
    click(report, "BitBtn1");
    EXPECT_EQ(sold(), (QStringList{"Вчера", "Айран"}));
}

TEST_F(StoppedBuildsTest, AStoppedStockReportLeavesTheFormerRows)
{
    chooseCategory(QStringLiteral("Молоко"));
    TForm12& report = windows->form12();
    report.prepareOpening();
    ASSERT_EQ(inStock(), QStringList{"Кефир"});
    child<QRadioButton>(report, "RadioButton1").click();
    ASSERT_EQ(inStock(), (QStringList{"Батон", "Кефир"}));
    ui.cancelProgressAt(0);
    child<QRadioButton>(report, "RadioButton2").click();
    EXPECT_EQ(inStock(), (QStringList{"Батон", "Кефир"}));
    // Going over the other button makes the click on RadioButton2 a change of choice again,
    // whichever button the stopped build left checked.
    child<QRadioButton>(report, "RadioButton1").click();
    child<QRadioButton>(report, "RadioButton2").click();
    EXPECT_EQ(inStock(), QStringList{"Кефир"});
}

TEST_F(StoppedBuildsTest, AStoppedChartLeavesTheFormerChart)
{
    clock.set(QDateTime(QDate(2024, 12, 21), QTime(9, 5, 7)));
    ui.whileModal([&](QDialog& d) {
        SalesChartWindow& chart = windows->salesChart();
        ASSERT_EQ(chart.series().days.size(), 31u);
        QChart* shown = child<QChartView>(chart, "chartView").chart();
        // Setting the date builds nothing by itself: the 31 days still there after the stopped
        // click show that.
        child<QDateEdit>(chart, "DateTimePicker1").setDate(QDate(2024, 12, 21));
        ui.cancelProgressAt(0);
        click(d, "BitBtn1");
        ASSERT_FALSE(ui.progressShown.empty());
        EXPECT_EQ(ui.progressShown.back().label, busytexts::Chart);
        EXPECT_EQ(chart.series().days.size(), 31u);
        // The same chart object, not an equal one built anew.
        EXPECT_EQ(child<QChartView>(chart, "chartView").chart(), shown);

        click(d, "BitBtn1");
        ASSERT_EQ(chart.series().days.size(), 1u);
        EXPECT_EQ(chart.series().days[0].revenue, 150);
    });
    child<QAction>(main(), "N20").trigger();
    // Stopping a build brings up no message.
    EXPECT_EQ(ui.messages(), QStringList());
}

TEST_F(StoppedBuildsTest, AStoppedReorderListLeavesTheFormerList)
{
    chooseCategory(QStringLiteral("Молоко"));
    ui.whileModal([&](QDialog&) {
        ReorderWindow& report = windows->reorder();
        ASSERT_EQ(toOrder(), (QStringList{"Кефир", "Итого по поставщику"}));
        // The total is part of the former report too and has to go on matching the rows left on
        // screen.
        const QString total = child<QLabel>(report, "Label1").text();
        ui.cancelProgressAt(0);
        child<QRadioButton>(report, "RadioButton1").click();
        ASSERT_FALSE(ui.progressShown.empty());
        EXPECT_EQ(ui.progressShown.back().label, busytexts::Reorder);
        EXPECT_EQ(toOrder(), (QStringList{"Кефир", "Итого по поставщику"}));
        EXPECT_EQ(child<QLabel>(report, "Label1").text(), total);

        child<QRadioButton>(report, "RadioButton2").click();
        child<QRadioButton>(report, "RadioButton1").click();
        // Кефир comes from Ромашка and Батон from Хлебзавод, so each is followed by a subtotal row
        // of its own.
        EXPECT_EQ(toOrder(), (QStringList{"Кефир", "Итого по поставщику", "Батон", "Итого по поставщику"}));
    });
    child<QAction>(main(), "N19").trigger();
}
