#pragma once

#include "common/interaction.h"
#include "store/goods_item.h"

#include <QObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

// Boxes answer nothing and show nothing: benchmarks measure the work, not the windows' questions.
struct AppState;

class SilentInteraction : public Interaction
{
public:
    void message(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    bool warnYesNo(const QString&) override { return false; }
    void error(const QString&) override {}
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    void printPreview(PrintedPages&) override {}
    bool choosePrinter(QPrinter&) override { return false; }
    void openUrl(const QUrl&) override {}
    void showModal(QDialog&) override {}
};

// A goods item with a realistic name, place, supplier and prices, drawn from sets of the kind a shop
// keeps; the names do not sort in code order.
GoodsItem benchGoods(int code, const QString& category);

// The category of a code in a table of `count` goods where the first 100,000 (or all, when fewer) lie
// in `main`, ten in "Чай", and the rest spread over twenty others.
QString benchCategory(int code, int count, const QString& main);

// The category of a code in a shop's table: five large departments of 20, 10, 5, 5 and 2 % of the
// goods, the first of them `main`, and the rest over 5,800 small ones of about 100 goods ("Отдел 1" ..
// "Отдел 5800"), the goods of every category entered over the years among the others'.
QString shopCategory(int code, const QString& main);

// Writes a Base.db of this many goods over the categories of shopCategory.
void writeShopGoods(const QString& folder, int count, const QString& main);

// Writes a Base.db of this many goods into the folder; with `spread`, over the categories of
// benchCategory, otherwise all in `category`.
void writeBenchGoods(const QString& folder, int count, const QString& category, bool spread = false);

// The benchmark program run with this option and a data folder opens its goods once and prints the
// milliseconds it took, the rise of the peak resident memory in bytes and the processor time of every
// thread in milliseconds: Open as a fresh start meets it.
inline constexpr const char* OpenOnceOption = "--open-once";
int openOnce(const QString& dataDir);

// The processor time of this process so far, every thread's, in milliseconds.
double processCpuMilliseconds();
// The middle of some figures (the mean of the middle two of an even count); 0 for none.
double median(std::vector<double> figures);

// Each iteration sells a receipt of the first five goods of the category, one of each, and then
// calls `shown` (the main window's Load): the commit until the list shows the new stock.
void timeFiveLineSales(benchmark::State& st, AppState& state, const std::function<void()>& shown,
                       const QString& category);

// The same for a start-up, from nothing to the main window painted over its goods: the milliseconds,
// the rise of the resident memory once every goods item is read (which may end after the paint), in
// bytes, and the processor time in milliseconds at the paint and once the goods are read.
inline constexpr const char* StartOnceOption = "--start-once";
int startOnce(const QString& dataDir);

// Benchmarks show their windows on the offscreen platform unless told another.
void useOffscreenPlatformUnlessSet();

// Peak resident memory of the process so far, in bytes.
double peakMemoryBytes();

// Resident memory from /proc/self/status, in bytes: "VmRSS" now, "VmHWM" the peak.
double statusBytes(const char* key);

// Reports the peak resident memory over what was resident before the measurement began.
class PeakMemory
{
public:
    PeakMemory();
    void report(benchmark::State& state, double dataBytes) const;

private:
    bool m_exact;
    double m_before;
};

// A control of a window by its object name; a benchmark naming none stops at once, saying so.
template <typename T> T& control(QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()), T::staticMetaObject.className(),
               name);
    return *found;
}
