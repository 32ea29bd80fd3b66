#include "ui/context.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "bench/bench_support.h"
#include "catalog/goods_list_rows.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/goods_file.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QString Category = QStringLiteral("Молочные");

struct GoodsFolder
{
    QTemporaryDir dir;
    explicit GoodsFolder(int count) { writeBenchGoods(dir.path(), count, Category); }
};

GoodsFolder& folder(int count)
{
    static std::map<int, std::unique_ptr<GoodsFolder>> folders;
    auto& f = folders[count];
    if (!f)
        f = std::make_unique<GoodsFolder>(count);
    return *f;
}

// The floor: reading the same file in one go, without decoding.
void PlainRead(benchmark::State& st)
{
    const QString path = folder(int(st.range(0))).dir.filePath(QStringLiteral("Base.db"));
    for (auto _ : st) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}

void Open(benchmark::State& st)
{
    const QString dir = folder(int(st.range(0))).dir.path();
    for (auto _ : st) {
        AppState state(dir);
        goodsfile::Open(state);
        benchmark::DoNotOptimize(state.GoodsCount);
        st.PauseTiming();
        state.clearGoods();
        st.ResumeTiming();
    }
    st.counters["peak_MB"] = peakMemoryBytes() / 1e6;
}

// The goods list of a category of 100,000 goods: filter, sort by name, model filled, view refreshed.
void Load(benchmark::State& st)
{
    const QString dir = folder(int(st.range(0))).dir.path();
    AppState state(dir);
    SilentInteraction ui;
    SystemClock clock;
    Context context{state, ui, clock, {}, {}};
    Windows windows(context);
    windows.form1().show();
    state.CurrentCategory = Category;
    for (auto _ : st)
        windows.form1().Load();
}

// Filter and sort alone, without the model and the view.
void ListRows(benchmark::State& st)
{
    AppState state(folder(int(st.range(0))).dir.path());
    goodsfile::Open(state);
    state.CurrentCategory = Category;
    for (auto _ : st)
        benchmark::DoNotOptimize(goodsListRows(state));
}

} // namespace

BENCHMARK(PlainRead)->Arg(100000)->Arg(999999)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Arg(100000)->Arg(999999)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Name("PlainReadForLoad")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListRows)->Arg(100000)->Unit(benchmark::kMillisecond);
