// Ctrl+A, Ctrl+C and the CSV export of a long goods list, each beside its floor: building the same
// text in one go, and writing the same bytes to a file.

#include "bench/bench_support.h"
#include "catalog/goods_list_model.h"
#include "common/grid_commands.h"
#include "store/file_io.h"
#include "store/table_text.h"

#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 100000;

// The main window's goods list over this many goods, all selected as Ctrl+A leaves it.
struct GoodsGrid
{
    GoodsGrid()
    {
        GoodsListing listing;
        listing.texts = SharedCells::made(size_t(Rows), 1, [](size_t i, size_t) {
            const GoodsItem g = benchGoods(int(i) + 1, QStringLiteral("Молочные"));
            return GoodsCells{g.Code, g.Name, g.Qty, g.Showcase, g.Supplier, g.PurchasePrice};
        });
        for (qint32 i = 0; i < Rows; ++i)
            listing.entries.push_back(i);
        model.setListing(std::move(listing));
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.selectAll();
    }
    GoodsListModel model;
    QTableView view;
};

GoodsGrid& grid()
{
    static GoodsGrid g;
    return g;
}

// The texts copied, as one loop over the listing would build them into a buffer of their length.
QString plainText(qsizetype length = 0)
{
    const GoodsGrid& g = grid();
    QString out;
    out.reserve(length);
    for (int r = 0; r <= Rows; ++r) {
        for (int c = 0; c < 5; ++c) {
            out += g.model.cell(r, c);
            out += c < 4 ? u'\t' : u'\r';
        }
        out += u'\n';
    }
    return out;
}

// The floor of the copy: building the same text.
void CopyFloor(benchmark::State& st)
{
    grid();
    const qsizetype length = plainText().size();
    for (auto _ : st)
        benchmark::DoNotOptimize(plainText(length).size());
}
BENCHMARK(CopyFloor)->Unit(benchmark::kMillisecond);

// Ctrl+A, Ctrl+C: the text of the selected rows, as it goes to the clipboard.
void CopyAll(benchmark::State& st)
{
    const GoodsGrid& g = grid();
    for (auto _ : st)
        benchmark::DoNotOptimize(tabletext::tabSeparatedRows(gridcommands::selectedRowSource(g.view)).size());
}
BENCHMARK(CopyAll)->Unit(benchmark::kMillisecond);

// The floor of the export: the same bytes written to a file.
void CsvFloor(benchmark::State& st)
{
    const GoodsGrid& g = grid();
    const QByteArray bytes = tabletext::csv(gridcommands::table(g.view));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("товары.csv"));
    for (auto _ : st)
        benchmark::DoNotOptimize(fileio::replace(path, bytes));
}
BENCHMARK(CsvFloor)->Unit(benchmark::kMillisecond);

// The export of the whole list to a CSV file.
void CsvExport(benchmark::State& st)
{
    const GoodsGrid& g = grid();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("товары.csv"));
    for (auto _ : st)
        benchmark::DoNotOptimize(tabletext::writeCsvRows(path, gridcommands::rowSource(g.view)));
}
BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond);

} // namespace
