// The till's search at a million goods: a keystroke in the input line of "Касса" until the list below
// it is painted, for a text many names contain, one none contains (the whole buffer scanned) and a
// code; beside the floor, the same scan of the folded names alone; and the index's first build and its
// upkeep when the till is activated again.

#include "app/main_window.h"
#include "app/windows.h"
#include "bench/bench_support.h"
#include "common/context.h"
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/goods_file.h"
#include "till/goods_search.h"
#include "till/search_fold.h"
#include "till/till_receipt.h"
#include "till/till_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct TillFolder
{
    QTemporaryDir dir;
    explicit TillFolder(int count) { writeBenchGoods(dir.path(), count, QStringLiteral("Молочные"), true); }
};

QString tillFolder(int count)
{
    static std::map<int, std::unique_ptr<TillFolder>> folders;
    auto& f = folders[count];
    if (!f)
        f = std::make_unique<TillFolder>(count);
    return f->dir.path();
}

struct TillFixture
{
    explicit TillFixture(const QString& dataDir)
        : state(dataDir, fileStorage(dataDir)), context{state, ui, clock, {}, {}}, windows(context)
    {
        goodsfile::Open(state);
        windows.form1().show();
        windows.till().openBeside();
    }
    AppState state;
    SilentInteraction ui;
    SystemClock clock;
    Context context;
    Windows windows;
};

// Types the last character of `text` after the rest, as a person would, and paints the list.
void Keystroke(benchmark::State& st, const QString& text)
{
    TillFixture f(tillFolder(int(st.range(0))));
    TillWindow& till = f.windows.till();
    QLineEdit& input = control<QLineEdit>(till, "Edit1");
    QAbstractItemView& list = control<QAbstractItemView>(till, "StringGrid2");
    const QString last = text.right(1);
    for (auto _ : st) {
        st.PauseTiming();
        input.setText(text.chopped(1));
        st.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, last);
        QApplication::sendEvent(&input, &press);
        list.viewport()->repaint();
    }
    st.counters["listed"] = double(list.model()->rowCount());
}

void TillKeystrokeMany(benchmark::State& st)
{
    Keystroke(st, QStringLiteral("моло"));
}
void TillKeystrokeNone(benchmark::State& st)
{
    Keystroke(st, QStringLiteral("щука"));
}
void TillKeystrokeCode(benchmark::State& st)
{
    Keystroke(st, QStringLiteral("654321"));
}

// The floor: the scan of the folded names for a text none contains, without the index's upkeep.
void TillScanFloor(benchmark::State& st)
{
    AppState state(tillFolder(int(st.range(0))), fileStorage(tillFolder(int(st.range(0)))));
    goodsfile::Open(state);
    QByteArray names;
    for (qint32 c = 1; c < state.GoodsCount; ++c) {
        searchfold::appendName(names, state.GoodsTable[size_t(c)].Name);
        names.append(searchfold::Gap);
    }
    const QByteArray needle = *searchfold::query(u"щука");
    for (auto _ : st)
        benchmark::DoNotOptimize(
            memmem(names.constData(), size_t(names.size()), needle.constData(), size_t(needle.size())));
}

// The index made from nothing: the first keystroke after the till opened over the goods.
void TillIndexBuild(benchmark::State& st)
{
    AppState state(tillFolder(int(st.range(0))), fileStorage(tillFolder(int(st.range(0)))));
    goodsfile::Open(state);
    for (auto _ : st) {
        GoodsSearch search;
        search.update(state.GoodsTable, state.GoodsCount);
        benchmark::DoNotOptimize(search.indexed());
    }
}

// The index brought up to date after one name changed, as when the till is activated again.
void TillIndexUpdate(benchmark::State& st)
{
    AppState state(tillFolder(int(st.range(0))), fileStorage(tillFolder(int(st.range(0)))));
    goodsfile::Open(state);
    GoodsSearch search;
    search.update(state.GoodsTable, state.GoodsCount);
    int n = 0;
    for (auto _ : st) {
        state.GoodsTable[size_t(1 + n % 1000)].Name = QStringLiteral("Молоко %1").arg(n);
        ++n;
        search.update(state.GoodsTable, state.GoodsCount);
    }
}

} // namespace

BENCHMARK(TillKeystrokeMany)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(TillKeystrokeNone)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(TillKeystrokeCode)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(TillScanFloor)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(TillIndexBuild)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TillIndexUpdate)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
