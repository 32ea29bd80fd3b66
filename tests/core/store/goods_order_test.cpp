#include "catalog/goods_list_rows.h"
#include "files/file_storage.h"
#include "reports/stock_report_build.h"
#include "store/app_state.h"
#include "store/goods_order.h"
#include "store/grid_sort.h"
#include "store/numbers.h"
#include "store/stock_amount.h"

#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QString Shop = QStringLiteral("Магазин");
const QString Other = QStringLiteral("Другое");

// The goods list as rows of texts.
std::vector<QStringList> goodsListRows(const AppState& state)
{
    const GoodsListing listed = goodsListing(state);
    std::vector<QStringList> rows;
    rows.reserve(listed.size());
    for (size_t r = 0; r < listed.size(); ++r) {
        const GoodsCells& cells = listed.row(r);
        rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return rows;
}

struct Row
{
    int code;
    const char* name;
    const char* qty;
    const char* place;
    const char* supplier;
};

class GoodsOrderTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    AppState state{dir.path(), fileStorage(dir.path())};

    // Codes 1 .. count: fillers of their own names, then the rows given; codes 6, 13, 20... in another
    // category.
    void setTable(int count, const std::vector<Row>& rows)
    {
        state.clearGoods();
        for (int c = 1; c <= count; ++c) {
            GoodsItem item;
            item.Category = c % 7 == 6 ? Other : Shop;
            item.Code = QString::number(c);
            item.Name = QStringLiteral("Товар %1").arg((c * 37) % 101);
            item.Qty = QString::number(c % 7);
            item.Showcase = QStringLiteral("Полка %1").arg(c % 3);
            item.Supplier = QStringLiteral("Поставщик");
            item.PurchasePrice = c % 5 == 4 ? QStringLiteral("нет") : QString::number(c % 4);
            item.RetailPrice = QStringLiteral("5");
            state.GoodsTable.push_back(item);
        }
        for (const Row& r : rows) {
            GoodsItem& item = state.GoodsTable[size_t(r.code)];
            item.Name = QString::fromUtf8(r.name);
            item.Qty = QString::fromUtf8(r.qty);
            item.Showcase = QString::fromUtf8(r.place);
            item.Supplier = QString::fromUtf8(r.supplier);
        }
        state.GoodsCount = qint32(state.GoodsTable.size());
    }

    // The rows as SortStringGrid orders the current category's goods taken in code order.
    std::vector<QStringList> sortedRows() const
    {
        std::vector<QStringList> rows;
        for (qint32 c = 1; c < state.GoodsCount; ++c) {
            const GoodsItem& item = state.GoodsTable[size_t(c)];
            if (item.Category == state.CurrentCategory)
                rows.push_back({item.Code, item.Name, item.Qty, item.Showcase, item.Supplier});
        }
        SortStringGrid(rows, 1);
        return rows;
    }

    // The stock report's rows of the current category as SortStringGrid orders them: those whose
    // purchase price and quantity are numbers, the amount last.
    std::vector<QStringList> sortedStockRows() const
    {
        std::vector<QStringList> rows;
        for (qint32 c = 1; c < state.GoodsCount; ++c) {
            const GoodsItem& item = state.GoodsTable[size_t(c)];
            const auto price = numbers::parseNumber(item.PurchasePrice);
            const auto qty = numbers::parseNumber(item.Qty);
            if (item.Category == state.CurrentCategory && price && qty)
                rows.push_back(
                    {item.Code, item.Name, item.Qty, item.Showcase, numbers::general(*price * *qty)});
        }
        SortStringGrid(rows, 1);
        return rows;
    }

    std::vector<QStringList> stockRows() const
    {
        const QString& category = state.CurrentCategory;
        const auto listed = state.goodsOrder.listed(
            GoodsOrder::StockReport, state.GoodsTable, state.GoodsCount, &category,
            [&](const GoodsItem& item) { return stockAmount(item.PurchasePrice, item.Qty).has_value(); });
        std::vector<QStringList> rows;
        for (size_t r = 0; listed && r < listed->size(); ++r) {
            const GoodsCells& cells = listed->row(r);
            rows.push_back({cells[0], cells[1], cells[2], cells[3], stockreport::amountText(cells)});
        }
        return rows;
    }

    // Every category's goods list and stock report from the orders match the sort of that list.
    void expectBothCategoriesSorted()
    {
        for (const QString& category : {Shop, Other}) {
            state.CurrentCategory = category;
            ASSERT_TRUE(state.goodsOrder.codes(
                state.GoodsTable, state.GoodsCount, nullptr, [](const GoodsItem&) { return true; },
                GoodsOrder::StockReport));
            EXPECT_EQ(goodsListRows(state), sortedRows()) << category.toStdString();
            EXPECT_EQ(stockRows(), sortedStockRows()) << category.toStdString();
        }
    }

    QStringList codesNamed(const QString& name)
    {
        state.CurrentCategory = Shop;
        QStringList codes;
        for (const QStringList& row : goodsListRows(state)) {
            if (row[1] == name)
                codes << row[0];
        }
        return codes;
    }
};

// Names that differ in case, in "@" and its place, by prefixes, Latin C against Cyrillic С, ё against е,
// empty and blank names, and equal names at codes whose texts are prefixes of each other.
const std::vector<Row> HandMade = {
    {2, "сыр", "1", "", ""},
    {5, "СЫР", "1", "", ""},
    {6, "Сыр", "2", "", ""},
    {7, "@Сыр", "1", "", ""},
    {8, "Сы@р", "1", "", ""},
    {11, "Сыр@", "1", "", ""},
    {13, "Сыр1", "1", "", ""},
    {14, "Сыр 1", "1", "", ""},
    {15, "Cыр", "1", "", ""},
    {16, "Сыp", "1", "", ""},
    {17, "ёлка", "1", "", ""},
    {18, "елка", "1", "", ""},
    {19, "Ёлка", "1", "", ""},
    {20, "", "1", "", ""},
    {22, " ", "1", "", ""},
    {23, "  ", "1", "", ""},
    {25, "Сыр ", "1", "", ""},
    {26, "Сыр\t", "1", "", ""},
    {3, "Груша", "1", "А", "Б"},
    {9, "Груша", "1", "А", "Б"},
    {10, "Груша", "1", "А", "Б"},
    {12, "Груша", "1", "А", "Б"},
    {1, "Яблоко", "5", "Склад", "Метро"},
    {30, "Яблоко", "3", "Витрина", "Оптторг"},
};

// Equal names at codes 1 and 10, 2 and 21, 5 and 50 whose other texts differ.
const std::vector<Row> EqualNames = {
    {1, "Слива", "9", "Склад", "Метро"},
    {10, "Слива", "1", "Витрина", "Оптторг"},
    {2, "Слива 2", "1", "Б", "Я"},
    {21, "Слива 2", "12", "А", "А"},
    {5, "Айва", "", "", ""},
    {50, "Айва", "0", "я", "а"},
    {4, "Дыня", "1", "a", "b"},
    {44, "Дыня", "1", "b", "a"},
};

} // namespace

TEST_F(GoodsOrderTest, ListsEachCategoryInTheOrderOfTheSort)
{
    for (const std::vector<Row>* rows : {&HandMade, &EqualNames}) {
        setTable(60, *rows);
        expectBothCategoriesSorted();
    }
}

TEST_F(GoodsOrderTest, EqualNamesStandInTheOrderOfTheirWholeSortTexts)
{
    setTable(60, HandMade);
    EXPECT_EQ(codesNamed(QStringLiteral("Груша")), (QStringList{"10", "12", "3", "9"}));
}

TEST_F(GoodsOrderTest, FollowsEditsSalesNewGoodsAndReloads)
{
    setTable(60, HandMade);
    expectBothCategoriesSorted();

    state.GoodsTable[12].Name = QStringLiteral("Абрикос");
    state.GoodsTable[40].Name = QStringLiteral("Груша");
    expectBothCategoriesSorted();

    state.GoodsTable[10].Qty = QStringLiteral("0");
    state.GoodsTable[30].Qty = QStringLiteral("2");
    expectBothCategoriesSorted();

    state.GoodsTable[3].PurchasePrice = QStringLiteral("1,5");
    state.GoodsTable[4].PurchasePrice = QStringLiteral("нет");
    state.GoodsTable[3].Showcase = QStringLiteral("Я");
    state.GoodsTable[9].Supplier = QStringLiteral("");
    state.GoodsTable[7].Category = Other;
    expectBothCategoriesSorted();

    for (const char* name : {"Груша", "груша", "", "Айва"}) {
        GoodsItem item = state.GoodsTable[1];
        item.Name = QString::fromUtf8(name);
        item.Code = QString::number(state.GoodsCount);
        state.GoodsTable.push_back(item);
        ++state.GoodsCount;
    }
    expectBothCategoriesSorted();

    // A reload brings other goods under the same codes, and fewer of them.
    setTable(55, EqualNames);
    expectBothCategoriesSorted();
    setTable(70, HandMade);
    expectBothCategoriesSorted();
}

TEST_F(GoodsOrderTest, ListIsTheSameBeforeTheOrderIsMadeAndAfter)
{
    const auto largeTable = [&](int shift) {
        std::vector<Row> rows;
        static const char* names[] = {"Сыр", "сыр", "Молоко", "Кефир", "Ёрш", "Ерш", "", "Сыр@", "Хлеб 1"};
        static const char* qtys[] = {"1", "10", "2", ""};
        static const char* places[] = {"Витрина", "Склад", ""};
        const int count = int(GoodsOrder::BackgroundSize) + 1500;
        for (int c = 1; c <= count; ++c) {
            const unsigned h = unsigned(c + shift) * 2654435761u;
            rows.push_back(
                {c, names[h % 9], qtys[(h >> 8) % 4], places[(h >> 12) % 3], places[(h >> 16) % 3]});
        }
        setTable(count, rows);
    };
    largeTable(0);
    state.CurrentCategory = Shop;
    const std::vector<QStringList> before = goodsListRows(state);
    waitForGoodsOrder(state);
    ASSERT_TRUE(state.goodsOrder.codes(state.GoodsTable, state.GoodsCount, nullptr,
                                       [](const GoodsItem&) { return true; }));
    EXPECT_EQ(goodsListRows(state), before);
    EXPECT_EQ(before, sortedRows());

    // A table reloaded whole is ordered anew; meanwhile the list comes from the sort.
    largeTable(7);
    state.CurrentCategory = Shop;
    EXPECT_EQ(goodsListRows(state), sortedRows());
    waitForGoodsOrder(state);
    expectBothCategoriesSorted();
}

// A list already shown keeps the texts it was made of while the table goes on changing; the next list
// shows the new texts.
TEST_F(GoodsOrderTest, AListKeepsItsTextsWhileTheTableChanges)
{
    setTable(3000, {{2500, "Сыр", "1", "", ""}});
    state.CurrentCategory = Shop;
    goodsListing(state);
    waitForGoodsOrder(state);
    const GoodsListing shown = goodsListing(state);
    const auto nameOf = [](const GoodsListing& listed, const char* code) {
        for (size_t r = 0; r < listed.size(); ++r) {
            if (listed.row(r)[0] == QString::fromUtf8(code))
                return listed.row(r)[1];
        }
        return QStringLiteral("-");
    };
    ASSERT_EQ(nameOf(shown, "2500"), QStringLiteral("Сыр"));

    state.GoodsTable[2500].Name = QStringLiteral("Брынза");
    state.GoodsTable[1].Name = QStringLiteral("Айран");
    const GoodsListing next = goodsListing(state);
    EXPECT_EQ(nameOf(next, "2500"), QStringLiteral("Брынза"));
    EXPECT_EQ(nameOf(next, "1"), QStringLiteral("Айран"));
    EXPECT_EQ(nameOf(shown, "2500"), QStringLiteral("Сыр"));
    EXPECT_EQ(nameOf(shown, "1"), QStringLiteral("Товар 37"));
}

// A damaged file may hold a code twice: equal names and codes are then ordered by the rest of the
// texts, the supplier in the goods list and the amount in the stock report.
TEST_F(GoodsOrderTest, ACodeTwiceUnderEqualNamesIsOrderedByTheRestOfTheTexts)
{
    setTable(60, {{8, "Сыр", "1", "", "Я"}, {15, "Сыр", "1", "", "А"}});
    state.GoodsTable[15].Code = QStringLiteral("8");
    expectBothCategoriesSorted();
    EXPECT_EQ(codesNamed(QStringLiteral("Сыр")), (QStringList{"8", "8"}));
    state.CurrentCategory = Shop;
    const auto codes = state.goodsOrder.codes(state.GoodsTable, state.GoodsCount, &Shop,
                                              [](const GoodsItem& item) { return item.Name == "Сыр"; });
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, (std::vector<qint32>{15, 8}));
}

namespace {

// While it lives, making the collation key of the k-th row (counted over every sort and thread) runs
// out of memory.
class KeyFailure
{
public:
    explicit KeyFailure(int k)
    {
        setSortKeyHook([this, k] {
            if (++m_keys == k)
                throw std::bad_alloc();
        });
    }
    ~KeyFailure() { setSortKeyHook({}); }
    KeyFailure(const KeyFailure&) = delete;
    KeyFailure& operator=(const KeyFailure&) = delete;

private:
    std::atomic<int> m_keys{0};
};

} // namespace

// Keys are made on two threads for a long list; running out of memory on either reaches the caller,
// with both threads ended, instead of ending the program.
TEST_F(GoodsOrderTest, RunningOutOfMemoryWhileSortingReachesTheCaller)
{
    for (const int k : {1, 3000, 5999}) {
        SCOPED_TRACE(k);
        std::vector<QStringList> rows;
        rows.reserve(6000);
        for (int r = 0; r < 6000; ++r)
            rows.push_back({QString::number(r), QStringLiteral("Товар %1").arg((r * 37) % 101)});
        const KeyFailure failure(k);
        EXPECT_THROW(SortStringGrid(rows, 1), std::bad_alloc);
    }
}

TEST_F(GoodsOrderTest, RunningOutOfMemoryInTheWorkerIsThrownOnTheCallersThread)
{
    const int count = int(GoodsOrder::BackgroundSize) + 1500;
    setTable(count, {});
    const auto all = [](const GoodsItem&) { return true; };
    for (const int k : {1, count / 2 + 10, count - 1}) {
        SCOPED_TRACE(k);
        GoodsOrder order;
        {
            const KeyFailure failure(k);
            // The first call starts the worker; what ended it comes with the call after it.
            std::optional<std::vector<qint32>> codes;
            EXPECT_NO_THROW(codes = order.codes(state.GoodsTable, state.GoodsCount, nullptr, all));
            EXPECT_FALSE(codes);
            order.wait();
            EXPECT_THROW(order.codes(state.GoodsTable, state.GoodsCount, nullptr, all), std::bad_alloc);
        }
        // Once memory is there again, the order is made anew.
        EXPECT_FALSE(order.codes(state.GoodsTable, state.GoodsCount, nullptr, all));
        order.wait();
        const auto codes = order.codes(state.GoodsTable, state.GoodsCount, nullptr, all);
        ASSERT_TRUE(codes);
        EXPECT_EQ(codes->size(), size_t(count));
    }
}

namespace {

// While it lives, counts the collation keys made, over every sort and thread.
class KeyCount
{
public:
    KeyCount()
    {
        setSortKeyHook([this] { ++m_keys; });
    }
    ~KeyCount() { setSortKeyHook({}); }
    KeyCount(const KeyCount&) = delete;
    KeyCount& operator=(const KeyCount&) = delete;

    int keys() const { return m_keys; }

private:
    std::atomic<int> m_keys{0};
};

} // namespace

// A long list asked for while the order is being made waits for it, so the table is sorted once: by
// the worker, not again for the list beside it.
TEST_F(GoodsOrderTest, ALongListAskedForWhileTheOrderIsMadeWaitsForIt)
{
    const auto all = [](const GoodsItem&) { return true; };
    // The keys of the goods list and the stock report made once over the table as it is now.
    const auto keysOfOneOrder = [&] {
        GoodsOrder fresh;
        const KeyCount count;
        EXPECT_FALSE(fresh.codes(state.GoodsTable, state.GoodsCount, nullptr, all));
        fresh.wait();
        return count.keys();
    };
    const auto goodsList = [&] { return goodsListRows(state); };
    const auto stockReport = [&] {
        return stockreport::build(state.GoodsTable, state.GoodsCount, true, Shop, QStringLiteral("грн."),
                                  &state.goodsOrder)
            .rows();
    };
    const int count = int(GoodsOrder::BackgroundSize) + 1500;
    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::function<std::vector<QStringList>()> list;
        std::function<std::vector<QStringList>()> sorted;
    };
    // Each change leaves the order to be made anew when the list is asked for.
    const std::vector<Step> steps = {
        {"first list", [&] { setTable(count, {}); }, goodsList, [&] { return sortedRows(); }},
        {"names edited",
         [&] {
             for (int c = 1; c <= 1500; ++c)
                 state.GoodsTable[size_t(c)].Name = QStringLiteral("Сыр %1").arg(c % 13);
         },
         goodsList, [&] { return sortedRows(); }},
        {"goods added",
         [&] {
             for (int c = count + 1; c <= count + 2000; ++c) {
                 GoodsItem item = state.GoodsTable[size_t(c - count)];
                 item.Code = QString::number(c);
                 item.Name = QStringLiteral("Айва %1").arg(c % 17);
                 state.GoodsTable.push_back(item);
             }
             state.GoodsCount = qint32(state.GoodsTable.size());
         },
         goodsList, [&] { return sortedRows(); }},
        {"quantities sold",
         [&] {
             for (int c = 1; c <= 2500; ++c)
                 state.GoodsTable[size_t(c)].Qty = QString::number(c % 5 + 1);
         },
         stockReport, [&] { return sortedStockRows(); }},
    };
    state.CurrentCategory = Shop;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        waitForGoodsOrder(state);
        std::vector<QStringList> listed;
        int keys = 0;
        {
            const KeyCount counted;
            listed = step.list();
            waitForGoodsOrder(state);
            keys = counted.keys();
        }
        EXPECT_EQ(keys, keysOfOneOrder());
        EXPECT_EQ(listed, step.sorted());
    }
}

namespace {

// Texts of codes 1 .. count over few names, or one, so that the lead texts leave the order to be
// mended, or so far off that it is sorted by the whole texts; or, with `twice`, every code text held
// by two goods whose names differ in case only and whose suppliers order them the other way round, so
// that every pair is mended, many across the borders of the parts.
SharedCells partsTexts(int count, int names, bool twice)
{
    static const char* pool[] = {"Сыр", "сыр", "Молоко", "Ёрш", "Ерш", "", "Сыр@", "Хлеб 1", "Хлеб"};
    SharedCells texts;
    for (int c = 1; c <= count; ++c) {
        const unsigned h = unsigned(c) * 2654435761u;
        GoodsCells cells = {QString::number(c),
                            QString::fromUtf8(pool[h % unsigned(names)]),
                            QString::number((h >> 8) % 4),
                            QStringLiteral("Полка %1").arg((h >> 12) % 3),
                            QStringLiteral("П%1").arg((h >> 16) % 2),
                            QString::number((h >> 20) % 3)};
        if (twice) {
            cells[0] = QString::number(c / 2);
            cells[1] = c % 2 ? QStringLiteral("СЫР") : QStringLiteral("сыр");
            cells[2] = QStringLiteral("1");
            cells[3] = QString();
            cells[4] = c % 2 ? QStringLiteral("А") : QStringLiteral("Я");
            cells[5] = c % 2 ? QStringLiteral("1") : QStringLiteral("2");
        }
        texts.push_back(cells);
    }
    return texts;
}

std::vector<QStringList> listRows(const SharedCells& texts, const std::vector<qint32>& codes)
{
    std::vector<QStringList> rows;
    for (qint32 c : codes) {
        const GoodsCells& cells = texts[size_t(c - 1)];
        rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return rows;
}

} // namespace

// However many threads sort the parts and merge them at their borders, one, two or an odd number,
// the order is the one thread's, and SortStringGrid's.
TEST(GoodsOrderPartsTest, TheOrderIsTheSameOnAnyNumberOfThreads)
{
    struct Case
    {
        const char* name;
        int names;
        bool twice;
        int every; // every how many codes are ordered
    };
    for (const Case& k : {Case{"few names", 9, false, 1}, Case{"one name", 1, false, 1},
                          Case{"codes twice", 9, true, 1}, Case{"some codes", 9, true, 3}}) {
        const SharedCells texts = partsTexts(3001, k.names, k.twice);
        std::vector<qint32> codes;
        for (qint32 c = 1; c <= qint32(texts.size()); c += k.every)
            codes.push_back(c);
        std::vector<QStringList> sorted = listRows(texts, codes);
        SortStringGrid(sorted, 1);
        for (GoodsOrder::Sort sort : {GoodsOrder::GoodsList, GoodsOrder::StockReport}) {
            const std::vector<qint32> one = orderedCodes(sort, texts, codes, 1);
            if (sort == GoodsOrder::GoodsList) {
                EXPECT_EQ(listRows(texts, one), sorted) << k.name;
            }
            for (size_t parts : {2, 3, 5, 7, 8, 13}) {
                SCOPED_TRACE(testing::Message()
                             << k.name << ", sort " << sort << ", " << parts << " threads");
                EXPECT_EQ(orderedCodes(sort, texts, codes, parts), one);
            }
        }
    }
}

// Goods moved to another category, to a new one, and new goods in a new category are listed in their
// new categories, in order, and leave the old ones.
TEST_F(GoodsOrderTest, GoodsFollowTheirCategories)
{
    const QString Fresh = QStringLiteral("Новое");
    setTable(60, HandMade);
    expectBothCategoriesSorted();
    for (int c : {2, 5, 6, 30})
        state.GoodsTable[size_t(c)].Category = Fresh;
    state.GoodsTable[9].Category = Other;
    for (const char* name : {"Груша", "Айва"}) {
        GoodsItem item = state.GoodsTable[1];
        item.Category = QStringLiteral("Свежее");
        item.Name = QString::fromUtf8(name);
        item.Code = QString::number(state.GoodsCount);
        state.GoodsTable.push_back(item);
        ++state.GoodsCount;
    }
    for (const QString& category : {Fresh, QStringLiteral("Свежее"), Shop, Other}) {
        state.CurrentCategory = category;
        EXPECT_EQ(goodsListRows(state), sortedRows()) << category.toStdString();
        EXPECT_EQ(stockRows(), sortedStockRows()) << category.toStdString();
    }
    state.CurrentCategory = Fresh;
    EXPECT_EQ(goodsListRows(state).size(), size_t(4));
    // Back where they were, and the whole table in the stock report's order.
    for (int c : {2, 5, 30})
        state.GoodsTable[size_t(c)].Category = Shop;
    state.GoodsTable[6].Category = Other;
    expectBothCategoriesSorted();
    state.CurrentCategory = Fresh;
    EXPECT_TRUE(goodsListRows(state).empty());
    const auto all = stockreport::build(state.GoodsTable, state.GoodsCount, false, QString(),
                                        QStringLiteral("грн."), &state.goodsOrder);
    std::vector<QStringList> every;
    for (qint32 c = 1; c < state.GoodsCount; ++c) {
        const GoodsItem& item = state.GoodsTable[size_t(c)];
        const auto price = numbers::parseNumber(item.PurchasePrice);
        const auto qty = numbers::parseNumber(item.Qty);
        if (price && qty && numbers::parseNumber(item.RetailPrice))
            every.push_back({item.Code, item.Name, item.Qty, item.Showcase, numbers::general(*price * *qty)});
    }
    SortStringGrid(every, 1);
    EXPECT_EQ(all.rows(), every);
}

namespace {

// While it lives, the first thread other than the test's to make a collation key waits there until
// released: the worker is held in the middle of a category.
class WorkerHeld
{
public:
    WorkerHeld() : m_test(std::this_thread::get_id())
    {
        setSortKeyHook([this] {
            std::unique_lock lock(m_mutex);
            if (std::this_thread::get_id() == m_test || m_held != std::thread::id())
                return;
            m_held = std::this_thread::get_id();
            m_changed.notify_all();
            // A bound, so that an order that waits for the held worker fails the test instead of
            // hanging it.
            if (!m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; }))
                m_timedOut = true;
        });
    }
    ~WorkerHeld()
    {
        release();
        setSortKeyHook({});
    }
    WorkerHeld(const WorkerHeld&) = delete;
    WorkerHeld& operator=(const WorkerHeld&) = delete;

    void awaitWorker()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held != std::thread::id(); });
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool timedOut()
    {
        const std::lock_guard lock(m_mutex);
        return m_timedOut;
    }

private:
    const std::thread::id m_test;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread::id m_held;
    bool m_released = false;
    bool m_timedOut = false;
};

} // namespace

// Categories asked for while the worker is held in the largest are made at once by the caller, a long
// one on several threads; a short one whose goods changed meanwhile is sorted at once. The largest and
// the whole table's order come once the worker goes on.
TEST_F(GoodsOrderTest, ACategoryIsListedWithoutWaitingForTheOthers)
{
    const QString Small = QStringLiteral("Мелочь");
    setTable(16000, HandMade);
    for (size_t c = 50; c < state.GoodsTable.size(); c += 50)
        state.GoodsTable[c].Category = Small;
    WorkerHeld held;
    state.goodsOrder.prepare(state.GoodsTable, state.GoodsCount);
    held.awaitWorker();

    for (const QString& category : {Other, Small}) {
        state.CurrentCategory = category;
        EXPECT_EQ(goodsListRows(state), sortedRows()) << category.toStdString();
        EXPECT_EQ(stockRows(), sortedStockRows()) << category.toStdString();
    }
    state.GoodsTable[100].Name = QStringLiteral("Абрикос");
    EXPECT_EQ(goodsListRows(state), sortedRows());
    EXPECT_FALSE(held.timedOut());

    held.release();
    state.CurrentCategory = Shop;
    EXPECT_EQ(goodsListRows(state), sortedRows());
    waitForGoodsOrder(state);
    expectBothCategoriesSorted();
    state.CurrentCategory = Small;
    EXPECT_EQ(goodsListRows(state), sortedRows());
    EXPECT_FALSE(held.timedOut());
}

// The goods are grouped on several threads, each taking a run of codes: categories met first late in
// the table, in one run only or in runs apart, keep every goods item and their goods' code order.
TEST_F(GoodsOrderTest, CategoriesMetInSomeRunsOfTheTableOnlyKeepAllTheirGoods)
{
    const QString Early = QStringLiteral("Начало");
    const QString Late = QStringLiteral("Конец");
    const QString Apart = QStringLiteral("Врозь");
    setTable(16000, HandMade);
    for (size_t c = 1; c < 400; c += 2)
        state.GoodsTable[c].Category = Early;
    for (size_t c = 15001; c < state.GoodsTable.size(); c += 3)
        state.GoodsTable[c].Category = Late;
    for (size_t c : {4100, 4101, 9000, 12999, 13000})
        state.GoodsTable[c].Category = Apart;
    state.goodsOrder.prepare(state.GoodsTable, state.GoodsCount);
    state.CurrentCategory = Late;
    EXPECT_EQ(goodsListRows(state), sortedRows());
    waitForGoodsOrder(state);
    for (const QString& category : {Early, Late, Apart, Shop, Other}) {
        state.CurrentCategory = category;
        EXPECT_EQ(goodsListRows(state), sortedRows()) << category.toStdString();
        EXPECT_EQ(stockRows(), sortedStockRows()) << category.toStdString();
    }
    state.CurrentCategory = Apart;
    EXPECT_EQ(goodsListRows(state).size(), size_t(5));
}

// The worker groups the goods by category after the orders are begun, while the table may already
// change: goods moved at once, before and after the worker is done, are listed under their new
// categories, in order, and so are new goods. Under ThreadSanitizer a worker that read the table's
// categories itself is caught here.
TEST_F(GoodsOrderTest, GoodsMovedAsTheOrdersBeginAreListedWhereTheyAre)
{
    const QString Fresh = QStringLiteral("Новое");
    setTable(16000, HandMade);
    state.goodsOrder.prepare(state.GoodsTable, state.GoodsCount);
    for (size_t c = 3; c < state.GoodsTable.size(); c += 97)
        state.GoodsTable[c].Category = Fresh;
    for (const QString& category : {Fresh, Other}) {
        state.CurrentCategory = category;
        EXPECT_EQ(goodsListRows(state), sortedRows()) << category.toStdString();
    }
    waitForGoodsOrder(state);
    for (size_t c = 3; c < state.GoodsTable.size(); c += 194)
        state.GoodsTable[c].Category = Shop;
    for (size_t c = 15990; c > 15000; c -= 11)
        state.GoodsTable[c].Category = Other;
    GoodsItem item = state.GoodsTable[40];
    item.Category = Fresh;
    item.Code = QString::number(state.GoodsCount);
    state.GoodsTable.push_back(item);
    ++state.GoodsCount;
    for (const QString& category : {Fresh, Other, Shop}) {
        state.CurrentCategory = category;
        EXPECT_EQ(goodsListRows(state), sortedRows()) << category.toStdString();
        EXPECT_EQ(stockRows(), sortedStockRows()) << category.toStdString();
    }
}
