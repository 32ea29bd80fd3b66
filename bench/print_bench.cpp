// Printing a grid: the first page of the preview of a long grid, and the whole of it as a PDF, beside
// painting one page of text.

#include "bench/bench_support.h"
#include "common/grid_commands.h"
#include "common/printed_pages.h"
#include "common/string_grid.h"
#include "common/table_pages.h"

#include <QPainter>
#include <QPrinter>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// The goods list as the main window shows it.
struct GoodsGrid
{
    explicit GoodsGrid(int rows)
        : model({QStringLiteral("Код"), QStringLiteral("Найменование"), QStringLiteral("Кол-во"),
                 QStringLiteral("Витрина"), QStringLiteral("Поставщик")})
    {
        std::vector<QStringList> texts;
        texts.reserve(size_t(rows));
        for (int r = 1; r <= rows; ++r) {
            const GoodsItem g = benchGoods(r, QStringLiteral("Молочные"));
            texts.push_back({QString::number(r), g.Name, g.Qty, g.Showcase, g.Supplier});
            for (const QString& text : texts.back())
                textBytes += double(text.size()) * 2;
        }
        model.setRows(std::move(texts));
        view.setModel(&model);
    }
    StringGridModel model;
    QTableView view;
    double textBytes = 0;
};

const gridcommands::Heading GoodsHeading{QStringLiteral("Товары"), {QStringLiteral("Группа: Молочные")}, {}};

// The floor: one page of text lines painted into an image of the preview's size.
void PaintOnePage(benchmark::State& st)
{
    for (auto _ : st) {
        QImage image(600, 849, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(7);
        painter.setFont(font);
        for (int line = 0; line < 60; ++line)
            painter.drawText(
                QPointF(60, 60 + line * 12),
                QStringLiteral("%1  Молоко Домик в деревне 0,5 л  552  Полка 12  Метро").arg(line));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(PaintOnePage)->Unit(benchmark::kMillisecond);

// From "Печать…" to the first page on show: the grid's texts gathered, the pages laid out, and the
// first page painted at the size of the preview.
void FirstPreviewPage(benchmark::State& st)
{
    GoodsGrid grid(int(st.range(0)));
    const PeakMemory memory;
    for (auto _ : st) {
        gridcommands::TablePages pages(gridcommands::table(grid.view), GoodsHeading,
                                       QDateTime::currentDateTime());
        benchmark::DoNotOptimize(pages.pageCount());
        benchmark::DoNotOptimize(pageImage(pages, 0, 600).bits());
    }
    memory.report(st, grid.textBytes);
}
BENCHMARK(FirstPreviewPage)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole grid printed to a PDF file.
void WholePdf(benchmark::State& st)
{
    GoodsGrid grid(int(st.range(0)));
    QTemporaryDir dir;
    const PeakMemory memory;
    for (auto _ : st) {
        gridcommands::TablePages pages(gridcommands::table(grid.view), GoodsHeading,
                                       QDateTime::currentDateTime());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("товары.pdf")));
        benchmark::DoNotOptimize(printPages(printer, pages, nullptr));
    }
    memory.report(st, grid.textBytes);
}
BENCHMARK(WholePdf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
