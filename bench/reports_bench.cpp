// The reports over large data: the sales report and the sales chart over a journal of a million records,
// the stock report over 100,000 goods, each beside a plain read of the same data, with the memory they take.

#include "bench/bench_support.h"
#include "catalog/goods_list_rows.h"
#include "common/context.h"
#include "files/file_storage.h"
#include "reports/sales_chart_window.h"
#include "reports/sales_report_build.h"
#include "reports/sales_report_window.h"
#include "reports/sales_series.h"
#include "reports/stock_report_build.h"
#include "reports/stock_report_window.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/goods_order.h"
#include "store/grid_sort.h"
#include "store/numbers.h"
#include "store/sales_journal.h"

#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr qsizetype JournalRecords = 1'000'000;
constexpr qint32 GoodsItems = 100'000;
// Four years of sales, in the order of selling.
const QDate FirstDay(2021, 1, 1);
const QDate LastDay(2024, 12, 31);

// A shop's journal: 50,000 goods of the shop-like kind over a hundred categories, each sale of one to
// a dozen pieces at the item's retail price, one in a thousand struck out. Hardly two records are alike,
// so nothing that remembers a former record's result helps the report.
struct Journal
{
    QTemporaryDir dir;
    qint64 bytes = 0;

    Journal()
    {
        constexpr int Goods = 50'000;
        std::vector<GoodsItem> goods;
        goods.reserve(Goods);
        for (int code = 1; code <= Goods; ++code)
            goods.push_back(benchGoods(code, QStringLiteral("Отдел %1").arg(code % 100)));
        const qsizetype days = FirstDay.daysTo(LastDay) + 1;
        std::vector<QString> dates;
        for (qsizetype d = 0; d < days; ++d)
            dates.push_back(dateText(QDateTime(FirstDay.addDays(d), QTime())));

        QByteArray all;
        all.reserve(JournalRecords * salesjournal::RecordSize);
        std::uint64_t h = 88172645463325252ull;
        const auto next = [&h] {
            h ^= h << 13;
            h ^= h >> 7;
            h ^= h << 17;
            return h;
        };
        for (qsizetype p = 0; p < JournalRecords; ++p) {
            const GoodsItem& item = goods[size_t(next() % Goods)];
            const std::uint64_t r = next();
            // Mostly one or two pieces, now and then up to twelve.
            const int qty = r % 8 < 5 ? 1 + int(r % 2) : 1 + int((r >> 8) % 12);
            const double price = numbers::parseNumber(item.RetailPrice).value_or(0);
            QString date = dates[size_t(p * days / JournalRecords)];
            if (r % 1000 == 7)
                date = salesjournal::strikeOutMark(date);
            const SaleRecord record{date,
                                    item.Category,
                                    item.Name,
                                    QString::number(qty),
                                    item.RetailPrice,
                                    numbers::general(qty * price),
                                    item.Code,
                                    item.PurchasePrice};
            all += salesjournal::encodeRecord(record);
        }
        QFile file(dir.filePath(salesjournal::FileName));
        if (file.open(QIODevice::WriteOnly))
            file.write(all);
        bytes = all.size();
    }
};

const Journal& journal()
{
    static const Journal j;
    return j;
}

std::vector<GoodsItem> goodsTable()
{
    std::vector<GoodsItem> table(1);
    table.reserve(size_t(GoodsItems) + 1);
    for (qint32 c = 1; c <= GoodsItems; ++c) {
        GoodsItem item;
        item.Category = c % 50 == 0 ? GoodsItem::DeletedMark : QStringLiteral("Категория %1").arg(c % 20);
        item.Code = QString::number(c);
        // Names in no particular order, so that the sort has work to do.
        item.Name = QStringLiteral("Товар %1").arg((qint64(c) * 7919) % GoodsItems);
        item.Qty = QString::number(c % 37);
        item.Showcase = QStringLiteral("В%1").arg(c % 9);
        item.RetailPrice = QStringLiteral("%1,5").arg(c % 300);
        item.WholesalePrice = QStringLiteral("%1").arg(c % 250);
        item.PurchasePrice = QStringLiteral("%1,25").arg(c % 200);
        table.push_back(std::move(item));
    }
    return table;
}

void addTextBytes(const std::vector<GoodsItem>& table, benchmark::State& state)
{
    double bytes = 0;
    for (const GoodsItem& item : table)
        bytes += double(item.Code.size() + item.Name.size() + item.Qty.size() + item.Showcase.size() +
                        item.RetailPrice.size() + item.PurchasePrice.size()) *
                 2;
    state.counters["texts_MB"] = bytes / 1e6;
}

salesreport::Query wholeRange()
{
    return {FirstDay, LastDay, false, {}, QStringLiteral("грн.")};
}

// A fortnight in the middle: about one sale in a hundred.
salesreport::Query oneInHundred()
{
    const QDate from = FirstDay.addDays(700);
    return {from, from.addDays(14), false, {}, QStringLiteral("грн.")};
}

void BM_JournalPlainRead(benchmark::State& state)
{
    const Journal& j = journal();
    const PeakMemory memory;
    for (auto _ : state) {
        auto bytes = salesjournal::readRecords(j.dir.path());
        benchmark::DoNotOptimize(bytes->constData());
    }
    memory.report(state, double(j.bytes));
}

void runSalesReport(benchmark::State& state, const salesreport::Query& query)
{
    const Journal& j = journal();
    SaleRowTable saleRows;
    const PeakMemory memory;
    qsizetype listed = 0;
    for (auto _ : state) {
        const salesreport::Report report = salesreport::build(FileStorage(j.dir.path()), saleRows, query);
        listed = report.rowCount();
        benchmark::DoNotOptimize(report.profitText.size());
    }
    memory.report(state, double(j.bytes));
    state.counters["listed"] = double(listed);
}

void BM_SalesReportAllListed(benchmark::State& state)
{
    runSalesReport(state, wholeRange());
}

void BM_SalesReportOneInHundred(benchmark::State& state)
{
    runSalesReport(state, oneInHundred());
}

struct WindowFixture
{
    explicit WindowFixture(const QString& dataDir)
        : state(dataDir, fileStorage(dataDir)), context{state, ui, clock, {}, {}}
    {
    }
    AppState state;
    SilentInteraction ui;
    SystemClock clock;
    Context context;
};

// Built through the window and painted: the whole way from the journal to the screen.
void BM_SalesReportShown(benchmark::State& state)
{
    const Journal& j = journal();
    WindowFixture f(j.dir.path());
    TForm8 window(f.context, nullptr);
    control<QDateEdit>(window, "DateTimePicker1").setDate(FirstDay);
    control<QDateEdit>(window, "DateTimePicker2").setDate(LastDay);
    const PeakMemory memory;
    for (auto _ : state) {
        window.build();
        benchmark::DoNotOptimize(window.grab().width());
    }
    memory.report(state, double(j.bytes));
}

// "Удалить запись" on the first row, confirmed, until the rebuilt report is painted. Over a copy of the
// journal, as every round strikes out one more sale.
class Confirming : public SilentInteraction
{
public:
    bool confirm(const QString&) override { return true; }
};

void BM_SalesReportStrikeOutShown(benchmark::State& state)
{
    const Journal& j = journal();
    QTemporaryDir dir;
    QFile::copy(j.dir.filePath(salesjournal::FileName), dir.filePath(salesjournal::FileName));
    AppState appState(dir.path(), fileStorage(dir.path()));
    Confirming ui;
    SystemClock clock;
    Context context{appState, ui, clock, {}, {}};
    TForm8 window(context, nullptr);
    control<QDateEdit>(window, "DateTimePicker1").setDate(FirstDay);
    control<QDateEdit>(window, "DateTimePicker2").setDate(LastDay);
    window.build();
    for (auto _ : state) {
        window.BitBtn2Click();
        benchmark::DoNotOptimize(window.grab().width());
    }
}

// What a built and shown report keeps once its window is closed: the resident memory over that before
// the window was made.
void BM_SalesReportKeptAfterClose(benchmark::State& state)
{
    const Journal& j = journal();
    double kept = 0;
    for (auto _ : state) {
        WindowFixture f(j.dir.path());
        const double before = statusBytes("VmRSS");
        TForm8 window(f.context, nullptr);
        control<QDateEdit>(window, "DateTimePicker1").setDate(FirstDay);
        control<QDateEdit>(window, "DateTimePicker2").setDate(LastDay);
        window.show();
        window.build();
        benchmark::DoNotOptimize(window.grab().width());
        window.close();
        kept = statusBytes("VmRSS") - before;
    }
    state.counters["kept_MB"] = kept / 1e6;
    state.counters["data_MB"] = double(j.bytes) / 1e6;
}

// A reopening after the window was closed: the copy read back until the last build is painted again.
void BM_SalesReportReopenShown(benchmark::State& state)
{
    const Journal& j = journal();
    WindowFixture f(j.dir.path());
    TForm8 window(f.context, nullptr);
    control<QDateEdit>(window, "DateTimePicker1").setDate(FirstDay);
    control<QDateEdit>(window, "DateTimePicker2").setDate(LastDay);
    window.show();
    window.build();
    for (auto _ : state) {
        window.close();
        window.prepareOpening();
        window.show();
        benchmark::DoNotOptimize(window.grab().width());
    }
}

// The sales chart's per-day series over the same journal and range as the report above.
void BM_SalesSeries(benchmark::State& state)
{
    const Journal& j = journal();
    const PeakMemory memory;
    for (auto _ : state) {
        const salesseries::Series series = salesseries::build(FileStorage(j.dir.path()), FirstDay, LastDay);
        benchmark::DoNotOptimize(series.days.data());
    }
    memory.report(state, double(j.bytes));
}

// Built through the chart window and painted.
void BM_SalesChartShown(benchmark::State& state)
{
    const Journal& j = journal();
    WindowFixture f(j.dir.path());
    SalesChartWindow window(f.context, nullptr);
    control<QDateEdit>(window, "DateTimePicker1").setDate(FirstDay);
    control<QDateEdit>(window, "DateTimePicker2").setDate(LastDay);
    for (auto _ : state) {
        window.build();
        benchmark::DoNotOptimize(window.grab().width());
    }
}

void BM_StockPlainPass(benchmark::State& state)
{
    const std::vector<GoodsItem> table = goodsTable();
    for (auto _ : state) {
        std::vector<QStringList> rows;
        for (qint32 c = 1; c < qint32(table.size()); ++c) {
            const GoodsItem& item = table[size_t(c)];
            rows.push_back({item.Code, item.Name, item.Qty, item.Showcase, item.PurchasePrice});
        }
        benchmark::DoNotOptimize(rows.data());
    }
    addTextBytes(table, state);
}

void BM_StockReport(benchmark::State& state)
{
    const std::vector<GoodsItem> table = goodsTable();
    const PeakMemory memory;
    size_t listed = 0;
    for (auto _ : state) {
        const stockreport::Report report =
            stockreport::build(table, qint32(table.size()), false, {}, QStringLiteral("грн."));
        listed = report.listing.size();
        benchmark::DoNotOptimize(report.purchaseText.size());
    }
    state.counters["listed"] = double(listed);
    addTextBytes(table, state);
}

// Taken in the goods order of the table, made beforehand as after start-up.
void BM_StockReportInGoodsOrder(benchmark::State& state)
{
    const std::vector<GoodsItem> table = goodsTable();
    GoodsOrder order;
    order.codes(
        table, qint32(table.size()), nullptr, [](const GoodsItem&) { return true; }, GoodsOrder::StockReport);
    order.wait();
    size_t listed = 0;
    for (auto _ : state) {
        const stockreport::Report report =
            stockreport::build(table, qint32(table.size()), false, {}, QStringLiteral("грн."), &order);
        listed = report.listing.size();
        benchmark::DoNotOptimize(report.purchaseText.size());
    }
    state.counters["listed"] = double(listed);
}

// The sort alone, over the rows the report lists: the share of the fill that SortStringGrid takes.
void BM_StockSortStringGrid(benchmark::State& state)
{
    const std::vector<GoodsItem> table = goodsTable();
    const std::vector<QStringList> listed =
        stockreport::build(table, qint32(table.size()), false, {}, QStringLiteral("грн.")).rows();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QStringList> rows = listed;
        state.ResumeTiming();
        SortStringGrid(rows, 1);
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_StockReportShown(benchmark::State& state)
{
    QTemporaryDir dir;
    WindowFixture f(dir.path());
    f.state.GoodsTable = goodsTable();
    f.state.GoodsCount = qint32(f.state.GoodsTable.size());
    TForm12 window(f.context, nullptr);
    control<QRadioButton>(window, "RadioButton1").setChecked(true);
    waitForGoodsOrder(f.state);
    for (auto _ : state) {
        window.load_s();
        benchmark::DoNotOptimize(window.grab().width());
    }
}

} // namespace

BENCHMARK(BM_JournalPlainRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesReportAllListed)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesReportOneInHundred)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesReportShown)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesReportStrikeOutShown)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesReportKeptAfterClose)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SalesReportReopenShown)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesSeries)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesChartShown)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StockPlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockReportInGoodsOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockSortStringGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockReportShown)->Unit(benchmark::kMillisecond);
