// The restore of a shop's backup (a million goods, a million sales) over a data folder of the same
// size, through the main window's command, beside its floor: the plain copy of the same bytes.

#include "app/main_window.h"
#include "app/windows.h"
#include "backup/backup_copy.h"
#include "bench/bench_support.h"
#include "common/context.h"
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/clock.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Goods = 999999;
constexpr qsizetype Sales = 1'000'000;
const QString Main = QStringLiteral("Молочные");
const QString BackupName = QStringLiteral("21.12.2024_09.05.07");

// A journal of a million sales of the shop's goods, hardly two alike.
QByteArray journalBytes()
{
    QByteArray all;
    all.reserve(Sales * salesjournal::RecordSize);
    std::uint64_t h = 88172645463325252ull;
    for (qsizetype p = 0; p < Sales; ++p) {
        h ^= h << 13;
        h ^= h >> 7;
        h ^= h << 17;
        const int code = 1 + int(h % Goods);
        const GoodsItem item = benchGoods(code, shopCategory(code, Main));
        const int qty = 1 + int((h >> 20) % 5);
        all += salesjournal::encodeRecord({QStringLiteral("%1.%2.2024")
                                               .arg(1 + p % 28, 2, 10, QChar(u'0'))
                                               .arg(1 + (p / 28) % 12, 2, 10, QChar(u'0')),
                                           item.Category, item.Name, QString::number(qty), item.RetailPrice,
                                           item.RetailPrice, item.Code, item.PurchasePrice});
    }
    return all;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A data folder of the shop's goods, journal and tree, and in its Back_UP a backup of the same size.
struct ShopWithBackup
{
    QTemporaryDir dir;
    QString backupDir;

    ShopWithBackup()
    {
        backupDir = dir.filePath(backup::RootFolder + u'/' + BackupName);
        QDir().mkpath(backupDir);
        writeShopGoods(dir.path(), Goods, Main);
        const QByteArray journal = journalBytes();
        writeFile(dir.filePath(salesjournal::FileName), journal);
        categoryfile::Forest tree{{0, Main}};
        for (int d = 1; d <= 5800; ++d)
            tree.push_back({0, QStringLiteral("Отдел %1").arg(d)});
        categoryfile::write(dir.filePath(categoryfile::FileName), tree);
        for (const QString& name : {goodsfile::FileName, salesjournal::FileName, categoryfile::FileName})
            QFile::copy(dir.filePath(name), backup::inFolder(backupDir, name));
        backup::writeMarker(backup::inFolder(backupDir, backup::MarkerFile),
                            {backupDir, QStringLiteral("21.12.2024 09:05:07")});
    }
    QString marker() const { return backup::inFolder(backupDir, backup::MarkerFile); }
    qint64 bytes() const
    {
        qint64 all = 0;
        for (const QString& name : {goodsfile::FileName, salesjournal::FileName, categoryfile::FileName})
            all += QFile(backup::inFolder(backupDir, name)).size();
        return all;
    }
};

ShopWithBackup& shop()
{
    static ShopWithBackup s;
    return s;
}

// Says yes to the restore's question and picks the backup's marker; every message goes unseen.
class RestoreInteraction : public SilentInteraction
{
public:
    explicit RestoreInteraction(QString marker) : m_marker(std::move(marker)) {}
    bool warnYesNo(const QString&) override { return true; }
    QString openFileName(const QString&, const QString&, const QString&) override { return m_marker; }

private:
    QString m_marker;
};

// Removes what a restore leaves beside the backup: the copies of the former data.
void removeKeptCopies(const ShopWithBackup& s)
{
    QDir root(s.dir.filePath(backup::RootFolder));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name != BackupName)
            QDir(root.filePath(name)).removeRecursively();
    }
}

// The floor: the backup's files copied plainly into a folder, in large blocks, each put on disk.
void RestoreCopyFloor(benchmark::State& st)
{
    const ShopWithBackup& s = shop();
    QTemporaryDir target;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (auto _ : st) {
        for (const QString& name : {goodsfile::FileName, salesjournal::FileName, categoryfile::FileName}) {
            const int in =
                ::open(QFile::encodeName(backup::inFolder(s.backupDir, name)).constData(), O_RDONLY);
            const int out = ::open(QFile::encodeName(target.filePath(name)).constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
            for (ssize_t n; (n = ::read(in, block.data(), size_t(block.size()))) > 0;)
                benchmark::DoNotOptimize(::write(out, block.constData(), size_t(n)));
            ::fsync(out);
            ::close(out);
            ::close(in);
        }
    }
    st.counters["data_MB"] = double(s.bytes()) / 1e6;
}
BENCHMARK(RestoreCopyFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Восстановить из резервной копии" until the list shows the restored goods, with the longest time
// the event loop went without turning (the main window could not repaint, the clock stood still).
void Restore(benchmark::State& st)
{
    ShopWithBackup& s = shop();
    AppState state(s.dir.path(), fileStorage(s.dir.path()));
    RestoreInteraction ui(s.marker());
    SystemClock clock;
    Context context{state, ui, clock, {}, {}};
    Windows windows(context);
    TForm1& form = windows.form1();
    form.show();
    // Restored from a window that has settled, as one is by the time the backup is chosen: its goods
    // read and their orders made. The first restore would otherwise wait for the start-up's read.
    benchmark::DoNotOptimize(form.grab().width());
    QCoreApplication::processEvents();
    state.goodsRead.await();
    state.goodsOrder.wait();
    QElapsedTimer sinceTurn;
    qint64 longestStill = 0;
    QTimer turns;
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestStill = std::max(longestStill, sinceTurn.nsecsElapsed());
        sinceTurn.restart();
    });
    for (auto _ : st) {
        st.PauseTiming();
        removeKeptCopies(s);
        sinceTurn.start();
        turns.start();
        st.ResumeTiming();
        form.N13Click();
        benchmark::DoNotOptimize(form.grab().width());
        st.PauseTiming();
        turns.stop();
        longestStill = std::max(longestStill, sinceTurn.nsecsElapsed());
        st.ResumeTiming();
    }
    removeKeptCopies(s);
    st.counters["longest_still_ms"] = double(longestStill) / 1e6;
    st.counters["goods"] = state.GoodsCount - 1;
}
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Создать резервную копию" of the same shop: its files copied into a new backup folder, each put on
// disk, beside the same floor.
void Backup(benchmark::State& st)
{
    ShopWithBackup& s = shop();
    AppState state(s.dir.path(), fileStorage(s.dir.path()));
    SilentInteraction ui;
    SystemClock clock;
    Context context{state, ui, clock, {}, {}};
    Windows windows(context);
    TForm1& form = windows.form1();
    form.show();
    for (auto _ : st) {
        st.PauseTiming();
        removeKeptCopies(s);
        st.ResumeTiming();
        form.N12Click();
    }
    removeKeptCopies(s);
}
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
