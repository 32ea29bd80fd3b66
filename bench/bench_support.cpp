/*
 * Makes the data the benchmarks work on and takes their measurements. Goods and categories are
 * computed from the code by a small hash, with no random seed, and the two writers encode them
 * into Base.db. Memory figures come from /proc/self/status or getrusage and processor time from
 * the process clock; openOnce prints them for a parent process, while PeakMemory sets them as
 * counters. timeFiveLineSales times the commit and the refresh of the list, keeping the filling of
 * the receipt outside the measurement.
 */
#include "bench/bench_support.h"

#include "files/file_storage.h"
#include "sales/receipt_commit.h"
#include "store/app_state.h"
#include "store/goods_file.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

template <size_t N> const QString& pick(const QString (&set)[N], unsigned h)
{
    // The result depends on the length of the set, so adding one text changes which goods are
    // generated.
    return set[h % N];
}

} // namespace

GoodsItem benchGoods(int code, const QString& category)
{
    static const QString kinds[] = {
        QStringLiteral("Молоко"),  QStringLiteral("Кефир"),   QStringLiteral("Сыр"),
        QStringLiteral("Хлеб"),    QStringLiteral("Чай"),     QStringLiteral("Кофе"),
        QStringLiteral("Сахар"),   QStringLiteral("Соль"),    QStringLiteral("Масло"),
        QStringLiteral("Ряженка"), QStringLiteral("Печенье"), QStringLiteral("Макароны"),
        QStringLiteral("Гречка"),  QStringLiteral("Рис"),     QStringLiteral("Йогурт"),
        QStringLiteral("Шоколад"), QStringLiteral("Конфеты"), QStringLiteral("Сок"),
        QStringLiteral("Вода"),    QStringLiteral("Колбаса"), QStringLiteral("Ёрш"),
        QStringLiteral("Елка"),    QStringLiteral("Coffee"),  QStringLiteral("Сметана")};
    static const QString brands[] = {
        QStringLiteral("Простоквашино"), QStringLiteral("Галичина"), QStringLiteral("Рошен"),
        QStringLiteral("Nestle"),        QStringLiteral("Ахмад"),    QStringLiteral("Яготинское"),
        QStringLiteral("Président"),     QStringLiteral("Lipton"),   QStringLiteral("Домик в деревне"),
        QStringLiteral("Добряна"),       QStringLiteral("Світоч"),   QStringLiteral("Кулиничі"),
        QStringLiteral("Моршинская"),    QStringLiteral("Jacobs"),   QStringLiteral("Бабусин")};
    static const QString sizes[] = {
        QStringLiteral("0,5 л"), QStringLiteral("1 л"),  QStringLiteral("200 г"),    QStringLiteral("1 кг"),
        QStringLiteral("450 г"), QStringLiteral("90 г"), QStringLiteral("2,5%"),     QStringLiteral("3,2%"),
        QStringLiteral("шт"),    QStringLiteral("уп.6"), QStringLiteral("100 пак."), QStringLiteral("")};
    static const QString places[] = {QStringLiteral("Витрина 1"),   QStringLiteral("Витрина 2"),
                                     QStringLiteral("Холодильник"), QStringLiteral("Склад"),
                                     QStringLiteral("Полка 3"),     QStringLiteral("Полка 12"),
                                     QStringLiteral("Касса"),       QStringLiteral("Стеллаж А"),
                                     QStringLiteral("Стеллаж Б"),   QStringLiteral("")};
    static const QString suppliers[] = {QStringLiteral("ООО Молпром"),  QStringLiteral("ЧП Иванов"),
                                        QStringLiteral("ФОП Петренко"), QStringLiteral("Метро"),
                                        QStringLiteral("ТОВ Смак"),     QStringLiteral("Оптторг"),
                                        QStringLiteral("ИП Сидоров"),   QStringLiteral("Фуршет опт"),
                                        QStringLiteral("Хлебзавод №3"), QStringLiteral("")};
    // Unsigned arithmetic wraps by definition, which the mixing relies on. Code 0 would stay 0
    // through every step and pick the first text of each set; the writers start at 1.
    unsigned h = unsigned(code) * 2654435761u;
    // The fields draw on one running sequence, so a call added or removed shifts the values of the
    // fields after it.
    const auto next = [&h] {
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        return h;
    };
    GoodsItem item;
    item.Category = category;
    item.Code = QString::number(code);
    QString name = pick(kinds, next()) + u' ' + pick(brands, next());
    const QString& size = pick(sizes, next());
    // An empty size adds nothing, so the name does not end in a space.
    if (!size.isEmpty())
        name += u' ' + size;
    // Макароны Домик в деревне 100 пак. has 33 characters and loses its last three here.
    item.Name = name.left(30);
    item.Qty = QString::number(next() % 700);
    item.Showcase = pick(places, next());
    // Prices of kopecks, as a shop sets them: purchase, then a wholesale and a retail margin.
    const int purchase = 50 + int(next() % 250000);
    // Trailing zeros are dropped: 1200 gives 12 and 1250 gives 12,5. For 1205 the zero is padded
    // back to give 12,05, as it would otherwise read as 12,5.
    const auto price = [](int kopecks) {
        QString whole = QString::number(kopecks / 100);
        const int rest = kopecks % 100;
        if (rest == 0)
            return whole;
        if (rest % 10 == 0)
            return whole + u',' + QString::number(rest / 10);
        return whole + u',' + QString::number(rest).rightJustified(2, u'0');
    };
    // Six characters hold 999,99 in full; 1234,56 is cut to 1234,5.
    item.PurchasePrice = price(purchase).left(6);
    item.WholesalePrice = price(purchase * 115 / 100).left(6);
    // The retail margin is 25 to 44 percent, so before rounding and cutting it lies above the
    // wholesale margin of 15.
    item.RetailPrice = price(purchase * (125 + int(next() % 20)) / 100).left(6);
    item.Supplier = pick(suppliers, next());
    item.MinStock = QString::number(next() % 20);
    return item;
}

QString benchCategory(int code, int count, const QString& main)
{
    const int mainCount = std::min(count, 100000);
    if (code <= mainCount)
        return main;
    if (code <= mainCount + 10)
        return QStringLiteral("Чай");
    // The remainder runs from 0 to 19: of 111,000 goods, code 100,011 goes to Отдел 11, and each
    // of these departments gets about 550.
    return QStringLiteral("Отдел %1").arg(code % 20);
}

QString shopCategory(int code, const QString& main)
{
    unsigned h = unsigned(code) * 2654435761u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    static const QString departments[] = {QStringLiteral("Бакалея"), QStringLiteral("Напитки"),
                                          QStringLiteral("Хозтовары"), QStringLiteral("Кондитерские")};
    // The limits below are cumulative: 20 to 29 is the second department with its 10 percent, and
    // 42 to 99 falls through to the small ones.
    const unsigned percent = h % 100;
    if (percent < 20)
        return main;
    if (percent < 30)
        return departments[0];
    if (percent < 35)
        return departments[1];
    if (percent < 40)
        return departments[2];
    if (percent < 42)
        return departments[3];
    // h / 100 drops the two digits already used for percent. As 5800 is a multiple of 100, h %
    // 5800 would end only in 42 to 99 here and leave many departments without goods. For h = 1742
    // the percent is 42 and the department 1 + 17 = 18.
    return QStringLiteral("Отдел %1").arg(1 + (h / 100) % 5800);
}

void writeShopGoods(const QString& folder, int count, const QString& main)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * goodsfile::RecordSize);
    // Records follow each other from code 1, so the record of code c begins at (c - 1) *
    // RecordSize.
    for (int code = 1; code <= count; ++code)
        bytes += goodsfile::encodeRecord(benchGoods(code, shopCategory(code, main)), code + 1);
    QFile file(folder + QStringLiteral("/Base.db"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void writeBenchGoods(const QString& folder, int count, const QString& category, bool spread)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * goodsfile::RecordSize);
    for (int code = 1; code <= count; ++code) {
        const QString c = spread ? benchCategory(code, count, category) : category;
        bytes += goodsfile::encodeRecord(benchGoods(code, c), code + 1);
    }
    QFile file(folder + QStringLiteral("/Base.db"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void useOffscreenPlatformUnlessSet()
{
    // A variable set to an empty value counts as unset and is replaced.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

double peakMemoryBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return double(usage.ru_maxrss) * 1024.0;
}

double statusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the whole key match, not merely the beginning of a longer one.
    const std::string prefix = std::string(key) + ':';
    while (std::getline(status, line)) {
        // The number is followed by kB, where stod stops: a line with 5120 kB gives 5,242,880
        // bytes.
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) * 1024;
    }
    // Reached when the key is absent or the file cannot be opened, as on a system without /proc.
    return 0;
}

namespace {

// Starts a new peak measurement; false where the kernel cannot reset the peak.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The text waits in the stream's buffer until flushed; without this the result would be taken
    // before the kernel had accepted or refused it.
    clear.flush();
    return bool(clear);
}

} // namespace

double processCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void timeFiveLineSales(benchmark::State& st, AppState& state, const std::function<void()>& shown,
                       const QString& category)
{
    std::vector<qint32> codes;
    // Goods start at index 1 and GoodsCount is one past the last. A category with fewer than five
    // goods gives a shorter receipt.
    for (qint32 c = 1; c < state.GoodsCount && codes.size() < 5; ++c) {
        if (state.GoodsTable[size_t(c)].Category == category)
            codes.push_back(c);
    }
    const QString date = QDate(2026, 12, 1).toString(QStringLiteral("dd.MM.yyyy"));
    for (auto _ : st) {
        st.PauseTiming();
        for (qint32 c : codes) {
            const GoodsItem& item = state.GoodsTable[size_t(c)];
            // With a quantity of 1 the price is also the sum of the line, so the same text serves
            // for both.
            state.Receipt.push_back(
                {QString::number(c), item.Name, QStringLiteral("1"), item.RetailPrice, item.RetailPrice});
        }
        st.ResumeTiming();
        receipt::commit(state, date);
        shown();
        // A commit that succeeds leaves the receipt empty. Lines still there would be sold again
        // with the next round's, so the run is marked as failed.
        if (!state.Receipt.empty())
            st.SkipWithError("the receipt was not sold");
    }
}

// Takes its own copy because sorting reorders the figures. For 1, 2, 4 and 9 it gives (2 + 4) / 2
// = 3.
double median(std::vector<double> figures)
{
    if (figures.empty())
        return 0;
    std::sort(figures.begin(), figures.end());
    const size_t n = figures.size();
    return n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
}

int openOnce(const QString& dataDir)
{
    AppState state(dataDir, fileStorage(dataDir));
    // Taken after the state is built, so the rise covers the opening of the goods and not the
    // program around it.
    const double before = statusBytes("VmRSS");
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = processCpuMilliseconds();
    const bool opened = goodsfile::Open(state);
    const qint64 nanoseconds = timer.nsecsElapsed();
    // The parent splits this line at single spaces and expects exactly three figures, so the
    // format and OpenFresh must change together.
    std::printf("%.3f %.0f %.3f\n", double(nanoseconds) / 1e6, statusBytes("VmHWM") - before,
                processCpuMilliseconds() - cpuBefore);
    return opened ? 0 : 1;
}

// Members are initialised in the order they are declared, so the peak is reset before the resident
// size is read.
PeakMemory::PeakMemory() : m_exact(resetPeak()), m_before(statusBytes("VmRSS")) {}

void PeakMemory::report(benchmark::State& state, double dataBytes) const
{
    double peak = statusBytes("VmHWM");
    // Without a reset the peak is that of the whole process and may stem from earlier work;
    // peak_exact is then 0.
    if (!m_exact)
        peak = peakMemoryBytes();
    const double rise = peak - m_before;
    state.counters["peak_rise_MB"] = rise / 1e6;
    state.counters["data_MB"] = dataBytes / 1e6;
    // dataBytes must not be zero, or the ratio has no meaning.
    state.counters["rise_per_data"] = rise / dataBytes;
    state.counters["peak_exact"] = m_exact ? 1 : 0;
}
