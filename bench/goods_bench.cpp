// The goods over years of data: reading Base.db, the goods list of a large category and of a small
// one, the list right after a change, start-up and the rename of a large category, each beside a
// plain pass over the same data.

#include "app/main_window.h"
#include "app/windows.h"
#include "bench/bench_support.h"
#include "catalog/category_rename_dialog.h"
#include "catalog/goods_commands.h"
#include "catalog/goods_list_rows.h"
#include "common/context.h"
#include "files/file_storage.h"
#include "reports/reorder_window.h"
#include "reports/stock_report_window.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/goods_file.h"
#include "store/numbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

const QString Category = QStringLiteral("Молочные");
const QString SmallCategory = QStringLiteral("Чай");

// The goods orders begun, as the program begins them once its window is painted, and made.
void ordersMade(AppState& state)
{
    state.goodsOrder.prepare(state.GoodsTable, state.GoodsCount);
    waitForGoodsOrder(state);
}

// A data folder of `count` goods spread over the categories of benchCategory.
struct GoodsFolder
{
    QTemporaryDir dir;
    explicit GoodsFolder(int count) { writeBenchGoods(dir.path(), count, Category, true); }
    QString base() const { return dir.filePath(QStringLiteral("Base.db")); }
};

GoodsFolder& folder(int count)
{
    static std::map<int, std::unique_ptr<GoodsFolder>> folders;
    auto& f = folders[count];
    if (!f)
        f = std::make_unique<GoodsFolder>(count);
    return *f;
}

// A data folder of `count` goods of a shop: the categories of shopCategory.
struct ShopFolder
{
    QTemporaryDir dir;
    explicit ShopFolder(int count) { writeShopGoods(dir.path(), count, Category); }
};

QString shopFolder(int count)
{
    static std::map<int, std::unique_ptr<ShopFolder>> folders;
    auto& f = folders[count];
    if (!f)
        f = std::make_unique<ShopFolder>(count);
    return f->dir.path();
}

// A small category of the shop: about 100 goods.
const QString ShopSmallCategory = QStringLiteral("Отдел 17");

struct WindowFixture
{
    explicit WindowFixture(const QString& dataDir)
        : state(dataDir, fileStorage(dataDir)), context{state, ui, clock, {}, {}}, windows(context)
    {
        windows.form1().show();
    }
    AppState state;
    SilentInteraction ui;
    SystemClock clock;
    Context context;
    Windows windows;
};

// The floor: reading the same file in one go, without decoding.
void PlainRead(benchmark::State& st)
{
    const QString path = folder(int(st.range(0))).base();
    for (auto _ : st) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}

void Open(benchmark::State& st)
{
    const GoodsFolder& f = folder(int(st.range(0)));
    // Each Open starts from memory given back to the system, as at a start-up: otherwise it reuses
    // pages the allocator kept, and neither their faults nor their size would count.
    malloc_trim(0);
    const PeakMemory memory;
    for (auto _ : st) {
        AppState state(f.dir.path(), fileStorage(f.dir.path()));
        goodsfile::Open(state);
        benchmark::DoNotOptimize(state.GoodsCount);
        st.PauseTiming();
        state.clearGoods();
        malloc_trim(0);
        st.ResumeTiming();
    }
    memory.report(st, double(QFile(f.base()).size()));
}

// Open in a program just started, as the shopkeeper's start-up meets it: nothing of an earlier Open
// is left with the allocator, so every page the table takes counts.
void OpenFresh(benchmark::State& st)
{
    const GoodsFolder& f = folder(int(st.range(0)));
    double rise = 0;
    std::vector<double> cpu;
    for (auto _ : st) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(OpenOnceOption), f.dir.path()});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 3) {
            st.SkipWithError("the child could not open the goods");
            return;
        }
        st.SetIterationTime(figures[0].toDouble() / 1e3);
        rise = std::max(rise, figures[1].toDouble());
        cpu.push_back(figures[2].toDouble());
    }
    st.counters["process_cpu_ms"] = median(cpu);
    const double data = double(QFile(f.base()).size());
    st.counters["peak_rise_MB"] = rise / 1e6;
    st.counters["rise_per_data"] = rise / data;
}

// The floor of the goods list: one pass over the table copying the listed rows' texts.
void PlainRows(benchmark::State& st)
{
    const QString dataDir = folder(int(st.range(0))).dir.path();
    AppState state(dataDir, fileStorage(dataDir));
    goodsfile::Open(state);
    for (auto _ : st) {
        std::vector<QStringList> rows;
        for (qint32 c = 1; c < state.GoodsCount; ++c) {
            const GoodsItem& item = state.GoodsTable[size_t(c)];
            if (item.Category == Category)
                rows.push_back({item.Code, item.Name, item.Qty, item.Showcase, item.Supplier});
        }
        benchmark::DoNotOptimize(rows.data());
    }
}

// The goods list of the category of 100,000 goods: filter, order, model filled, view refreshed.
void Load(benchmark::State& st)
{
    WindowFixture f(folder(int(st.range(0))).dir.path());
    f.state.CurrentCategory = Category;
    f.windows.form1().Load();
    ordersMade(f.state);
    for (auto _ : st)
        f.windows.form1().Load();
}

// The goods list of the category of 100,000 goods at once after the quantities of one item in
// `every` changed, as after a sale or a restore of an older copy. One item is put in its place; one in
// eight changes too many, and the order of the whole table is made anew. Load after idle is the floor.
void LoadAfterEdits(benchmark::State& st, qint64 every)
{
    WindowFixture f(folder(int(st.range(0))).dir.path());
    TForm1& form = f.windows.form1();
    f.state.CurrentCategory = Category;
    form.Load();
    ordersMade(f.state);
    int round = 0;
    for (auto _ : st) {
        st.PauseTiming();
        ++round;
        for (qint64 c = 1; c < f.state.GoodsCount; c += every)
            f.state.GoodsTable[size_t(c)].Qty = QString::number(round % 50);
        st.ResumeTiming();
        form.Load();
        // An order still being made after the list is shown is not part of the next round.
        st.PauseTiming();
        ordersMade(f.state);
        st.ResumeTiming();
    }
}

void LoadAfterOneEdit(benchmark::State& st)
{
    LoadAfterEdits(st, std::numeric_limits<qint32>::max());
}

void LoadAfterManyEdits(benchmark::State& st)
{
    LoadAfterEdits(st, 8);
}

// Making both orders of a folder's whole table on the worker threads, as after start-up.
void makeOrdersOf(benchmark::State& st, const QString& dataDir)
{
    AppState state(dataDir, fileStorage(dataDir));
    goodsfile::Open(state);
    // The memory the orders take while they are made, over the table's.
    malloc_trim(0);
    const PeakMemory memory;
    for (auto _ : st) {
        GoodsOrder order;
        benchmark::DoNotOptimize(order.codes(
            state.GoodsTable, state.GoodsCount, nullptr, [](const GoodsItem&) { return true; },
            GoodsOrder::StockReport));
        order.wait();
    }
    memory.report(st, double(QFile(dataDir + QStringLiteral("/Base.db")).size()));
}

// Making both orders of the whole table on the worker threads, as after start-up: until then a list
// is sorted when asked for.
void MakeOrders(benchmark::State& st)
{
    makeOrdersOf(st, folder(int(st.range(0))).dir.path());
}

// Filter and sort alone, without the model and the view.
void ListRows(benchmark::State& st)
{
    const QString dataDir = folder(int(st.range(0))).dir.path();
    AppState state(dataDir, fileStorage(dataDir));
    goodsfile::Open(state);
    state.CurrentCategory = Category;
    benchmark::DoNotOptimize(goodsListing(state).size());
    ordersMade(state);
    for (auto _ : st)
        benchmark::DoNotOptimize(goodsListing(state).size());
}

// A click on a category until the main window is painted again.
void ClickCategory(benchmark::State& st, const QString& category)
{
    WindowFixture f(folder(int(st.range(0))).dir.path());
    TForm1& form = f.windows.form1();
    ordersMade(f.state);
    for (auto _ : st) {
        st.PauseTiming();
        f.state.CurrentCategory = category == Category ? SmallCategory : Category;
        form.Load();
        benchmark::DoNotOptimize(form.grab().width());
        st.ResumeTiming();
        f.state.CurrentCategory = category;
        form.Load();
        benchmark::DoNotOptimize(form.grab().width());
    }
}

void ClickLargeCategory(benchmark::State& st)
{
    ClickCategory(st, Category);
}

void ClickSmallCategory(benchmark::State& st)
{
    ClickCategory(st, SmallCategory);
}

// Painting the main window alone, the floor of a click.
void PaintMainWindow(benchmark::State& st)
{
    WindowFixture f(folder(int(st.range(0))).dir.path());
    for (auto _ : st)
        benchmark::DoNotOptimize(f.windows.form1().grab().width());
}

// From nothing to the main window painted over its goods.
void StartUp(benchmark::State& st)
{
    const QString dir = folder(int(st.range(0))).dir.path();
    for (auto _ : st) {
        auto f = std::make_unique<WindowFixture>(dir);
        benchmark::DoNotOptimize(f->windows.form1().grab().width());
        // Closing the program is not part of its start.
        st.PauseTiming();
        f.reset();
        st.ResumeTiming();
    }
}

// The rename of the category of 100,000 goods, back and forth; every record is rewritten each time.
void RenameCategory(benchmark::State& st)
{
    QTemporaryDir dir;
    QFile::copy(folder(int(st.range(0))).base(), dir.filePath(QStringLiteral("Base.db")));
    WindowFixture f(dir.path());
    TForm9& rename = f.windows.form9();
    QString from = Category;
    QString to = QStringLiteral("Молочные продукты");
    for (auto _ : st) {
        f.state.CurrentCategory = from;
        control<QLineEdit>(rename, "Edit1").setText(to);
        rename.BitBtn1Click();
        std::swap(from, to);
    }
}

// The floor of a rename: the same records encoded and written, with one sync.
void RewritePlain(benchmark::State& st)
{
    QTemporaryDir dir;
    QFile::copy(folder(int(st.range(0))).base(), dir.filePath(QStringLiteral("Base.db")));
    AppState state(dir.path(), fileStorage(dir.path()));
    goodsfile::Open(state);
    for (auto _ : st) {
        QFile file(dir.filePath(QStringLiteral("Base.db")));
        file.open(QIODevice::ReadWrite);
        for (qint32 c = 1; c < state.GoodsCount; ++c) {
            if (state.GoodsTable[size_t(c)].Category != Category)
                continue;
            file.seek(qint64(c - 1) * goodsfile::RecordSize);
            file.write(goodsfile::encodeRecord(state.GoodsTable[size_t(c)], state.GoodsCount));
        }
        file.flush();
        fsync(file.handle());
    }
}

// The general number form of the purchase amounts of 111,000 goods.
void GeneralForm(benchmark::State& st)
{
    std::vector<double> values;
    for (int c = 1; c <= 111000; ++c) {
        const GoodsItem item = benchGoods(c, Category);
        values.push_back(*numbers::parseNumber(item.PurchasePrice) * *numbers::parseNumber(item.Qty));
    }
    for (auto _ : st) {
        for (double v : values)
            benchmark::DoNotOptimize(numbers::general(v));
    }
}

// The floor of the general form: the plain QString::number of the same values.
void GeneralFormPlain(benchmark::State& st)
{
    std::vector<double> values;
    for (int c = 1; c <= 111000; ++c)
        values.push_back(c * 1.25);
    for (auto _ : st) {
        for (double v : values)
            benchmark::DoNotOptimize(QString::number(v, 'g', 15));
    }
}

// Start-up in a program just started, until the main window is painted: an empty folder (the floor)
// and the shop's goods. Each start is a child of its own, so its memory is that start's alone. The
// memory is taken once the goods are read, which may end after the paint, and the processor time both
// at the paint and then.
void ShopStartUp(benchmark::State& st)
{
    QTemporaryDir empty;
    const QString dir = st.range(0) == 0 ? empty.path() : shopFolder(int(st.range(0)));
    double rise = 0;
    std::vector<double> cpu;
    std::vector<double> readCpu;
    for (auto _ : st) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(StartOnceOption), dir});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 4) {
            st.SkipWithError("the child could not start");
            return;
        }
        st.SetIterationTime(figures[0].toDouble() / 1e3);
        rise = std::max(rise, figures[1].toDouble());
        cpu.push_back(figures[2].toDouble());
        readCpu.push_back(figures[3].toDouble());
    }
    st.counters["rss_rise_MB"] = rise / 1e6;
    st.counters["process_cpu_ms"] = median(cpu);
    st.counters["cpu_until_read_ms"] = median(readCpu);
    if (st.range(0) != 0)
        st.counters["rise_per_data"] = rise / double(QFile(dir + QStringLiteral("/Base.db")).size());
}

// Each iteration starts the shop's program until its window is painted and its background orders begin,
// as in the program's event loop; at once (`atStart`) or once the orders are made, `act` is timed.
void afterShopStart(benchmark::State& st, bool atStart, const std::function<void(WindowFixture&)>& prepare,
                    const std::function<void(WindowFixture&)>& act)
{
    const QString dir = shopFolder(int(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        auto f = std::make_unique<WindowFixture>(dir);
        benchmark::DoNotOptimize(f->windows.form1().grab().width());
        QCoreApplication::processEvents();
        if (!atStart)
            ordersMade(f->state);
        prepare(*f);
        st.ResumeTiming();
        act(*f);
        st.PauseTiming();
        f.reset();
        st.ResumeTiming();
    }
}

// A click on the largest category of the shop (200,000 goods) until painted: at once after start-up,
// while the background orders are being made, and after they are done (the floor).
void ShopClickLarge(benchmark::State& st, bool atStart)
{
    afterShopStart(
        st, atStart, [](WindowFixture&) {},
        [](WindowFixture& f) {
            f.state.CurrentCategory = Category;
            f.windows.form1().Load();
            benchmark::DoNotOptimize(f.windows.form1().grab().width());
        });
}

void ShopClickLargeAtStart(benchmark::State& st)
{
    ShopClickLarge(st, true);
}

void ShopClickLargeAfterIdle(benchmark::State& st)
{
    ShopClickLarge(st, false);
}

// Both background orders of the shop's table after a start-up, wall and processor time.
void ShopMakeOrders(benchmark::State& st)
{
    makeOrdersOf(st, shopFolder(int(st.range(0))));
}

// The goods list of a small category (about 100 goods) of the shop once the order is made.
void ShopLoadSmall(benchmark::State& st)
{
    WindowFixture f(shopFolder(int(st.range(0))));
    f.state.CurrentCategory = ShopSmallCategory;
    f.windows.form1().Load();
    ordersMade(f.state);
    for (auto _ : st)
        f.windows.form1().Load();
}

// The goods list of the largest category of the shop once the order is made.
void ShopLoadLarge(benchmark::State& st)
{
    WindowFixture f(shopFolder(int(st.range(0))));
    f.state.CurrentCategory = Category;
    f.windows.form1().Load();
    ordersMade(f.state);
    for (auto _ : st)
        f.windows.form1().Load();
}

// The stock report of every category over the shop's goods ("По всем группам" in the open report)
// until painted: at once after start-up, while the background orders are being made, and after they
// are done (the floor).
void ShopStockReportAll(benchmark::State& st, bool atStart)
{
    afterShopStart(
        st, atStart,
        [](WindowFixture& f) {
            f.windows.form12().prepareOpening();
            f.windows.form12().show();
        },
        [](WindowFixture& f) {
            control<QRadioButton>(f.windows.form12(), "RadioButton1").setChecked(true);
            benchmark::DoNotOptimize(f.windows.form12().grab().width());
        });
}

void ShopStockReportAllAtStart(benchmark::State& st)
{
    ShopStockReportAll(st, true);
}

void ShopStockReportAllAfterIdle(benchmark::State& st)
{
    ShopStockReportAll(st, false);
}

// The list of goods to order over every category of the shop ("По всем группам" in the open window)
// until painted.
void ShopReorderAll(benchmark::State& st)
{
    WindowFixture f(shopFolder(int(st.range(0))));
    ReorderWindow& window = f.windows.reorder();
    window.prepareOpening();
    window.show();
    auto& all = control<QRadioButton>(window, "RadioButton1");
    auto& chosen = control<QRadioButton>(window, "RadioButton2");
    for (auto _ : st) {
        st.PauseTiming();
        chosen.setChecked(true);
        st.ResumeTiming();
        all.setChecked(true);
        benchmark::DoNotOptimize(window.grab().width());
    }
}

} // namespace

int startOnce(const QString& dataDir)
{
    const double before = statusBytes("VmRSS");
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = processCpuMilliseconds();
    WindowFixture f(dataDir);
    benchmark::DoNotOptimize(f.windows.form1().grab().width());
    const qint64 nanoseconds = timer.nsecsElapsed();
    const double cpuPainted = processCpuMilliseconds() - cpuBefore;
    // The goods may still be read once the window is painted: the memory is that of the whole table.
    f.state.goodsRead.await();
    std::printf("%.3f %.0f %.3f %.3f\n", double(nanoseconds) / 1e6, statusBytes("VmRSS") - before, cpuPainted,
                processCpuMilliseconds() - cpuBefore);
    std::fflush(stdout);
    // What is left of the background work is not part of the start.
    std::_Exit(0);
}

BENCHMARK(ShopStartUp)->Arg(0)->Arg(999999)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(ShopClickLargeAtStart)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ShopClickLargeAfterIdle)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ShopStockReportAllAtStart)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ShopStockReportAllAfterIdle)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ShopReorderAll)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ShopMakeOrders)
    ->Arg(999999)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(ShopLoadSmall)->Arg(999999)->Unit(benchmark::kMillisecond);
BENCHMARK(ShopLoadLarge)->Arg(999999)->Unit(benchmark::kMillisecond);

BENCHMARK(PlainRead)->Arg(111000)->Arg(999999)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Arg(111000)->Arg(999999)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFresh)->Arg(111000)->Arg(999999)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(PlainRows)->Arg(111000)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeOrders)->Arg(111000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Load)->Arg(111000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAfterOneEdit)->Arg(111000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAfterManyEdits)->Arg(111000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListRows)->Arg(111000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintMainWindow)->Arg(111000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClickLargeCategory)->Arg(111000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClickSmallCategory)->Arg(111000)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUp)->Arg(111000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RewritePlain)->Arg(111000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RenameCategory)->Arg(111000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GeneralFormPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralForm)->Unit(benchmark::kMillisecond);
namespace {

// The first list after Open, of a category of no goods as at start-up: the event thread's part of
// starting the background orders (the copy of the listed texts) and the filter.
void ShopFirstList(benchmark::State& st)
{
    const QString dir = shopFolder(int(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        malloc_trim(0);
        AppState state(dir, fileStorage(dir));
        goodsfile::Open(state);
        st.ResumeTiming();
        benchmark::DoNotOptimize(goodsListing(state).size());
        st.PauseTiming();
        state.goodsOrder.wait();
        state.clearGoods();
        st.ResumeTiming();
    }
}

// The event thread's part of beginning the background orders once the window is painted: the copy
// of the listed texts and the goods grouped by category.
void ShopBeginOrders(benchmark::State& st)
{
    const QString dir = shopFolder(int(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        malloc_trim(0);
        auto state = std::make_unique<AppState>(dir, fileStorage(dir));
        goodsfile::Open(*state);
        st.ResumeTiming();
        state->goodsOrder.prepare(state->GoodsTable, state->GoodsCount);
        // Making the orders and giving the memory back are not part of it.
        st.PauseTiming();
        state.reset();
        st.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ShopFirstList)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ShopBeginOrders)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {

// A shop's data folder of its own, for benchmarks that write to it.
struct OwnShopFolder
{
    QTemporaryDir dir;
    explicit OwnShopFolder(int count) { writeShopGoods(dir.path(), count, Category); }
    QString path() const { return dir.path(); }
};

// The main window over a fresh start on the folder, its list shown and the orders made.
std::unique_ptr<WindowFixture> startedOn(const QString& dir, const QString& category)
{
    malloc_trim(0);
    auto f = std::make_unique<WindowFixture>(dir);
    f->state.chooseCategory(category);
    f->windows.form1().Load();
    ordersMade(f->state);
    f->windows.form1().Load();
    return f;
}

// New goods entered into a small category of a table loaded just before, until the list shows them:
// addGoods and the main window's Load. The file is cut back to its length after each.
void ShopNewGoods(benchmark::State& st)
{
    const int count = int(st.range(0));
    static std::map<int, std::unique_ptr<OwnShopFolder>> folders;
    auto& folder = folders[count];
    if (!folder)
        folder = std::make_unique<OwnShopFolder>(count);
    const QString base = folder->dir.filePath(goodsfile::FileName);
    const qint64 length = QFileInfo(base).size();
    for (auto _ : st) {
        st.PauseTiming();
        auto f = startedOn(folder->path(), ShopSmallCategory);
        st.ResumeTiming();
        if (goodscommands::addGoods(f->state, benchGoods(count + 1, ShopSmallCategory)) !=
            goodscommands::GoodsAdded::Added)
            st.SkipWithError("the goods were not added");
        f->windows.form1().Load();
        st.PauseTiming();
        f.reset();
        QFile::resize(base, length);
        st.ResumeTiming();
    }
}

// A receipt of five lines of a small category sold at once, until the list shows the new stock:
// the commit and the main window's Load.
void ShopSale(benchmark::State& st)
{
    const int count = int(st.range(0));
    static std::map<int, std::unique_ptr<OwnShopFolder>> folders;
    auto& folder = folders[count];
    if (!folder)
        folder = std::make_unique<OwnShopFolder>(count);
    auto f = startedOn(folder->path(), ShopSmallCategory);
    AppState& state = f->state;
    timeFiveLineSales(
        st, state, [&] { f->windows.form1().Load(); }, ShopSmallCategory);
}

} // namespace

BENCHMARK(ShopNewGoods)->Arg(999989)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ShopSale)->Arg(10000)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(20);
