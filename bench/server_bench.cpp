// The store on a PostgreSQL server beside the files: start-up over 111,000 goods until the main window
// is painted, and a receipt of five lines sold until the list shows the new stock. Run under
// pg_virtualenv (scripts/bench_server.sh); without PGHOST and the rest every case is skipped.

#include "app/main_window.h"
#include "app/windows.h"
#include "bench/bench_support.h"
#include "common/context.h"
#include "files/file_storage.h"
#include "server/server_schema.h"
#include "server/server_storage.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/goods_record.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <set>

namespace {

const QString Category = QStringLiteral("Молочные");
const QString SmallCategory = QStringLiteral("Чай");
const QString Database = QStringLiteral("skladix_bench");

bool serverGiven()
{
    for (const char* name : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD"})
        if (qEnvironmentVariableIsEmpty(name))
            return false;
    return true;
}

bool exec(const QString& connection, const QString& sql, QString* error = nullptr)
{
    const QString name = QStringLiteral("skladix-bench-sql");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(connection);
        if (db.open()) {
            QSqlQuery query(db);
            done = query.exec(sql);
            if (!done && error)
                *error = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// A data folder of benchmark goods with the tree of their categories, and the same goods and tree in
// a database of the server, put there in a few statements.
struct SharedShop
{
    QTemporaryDir dir;
    bool ready = false;

    explicit SharedShop(int count)
    {
        writeBenchGoods(dir.path(), count, Category, true);
        AppState files(dir.path(), fileStorage(dir.path()));
        files.storage().loadGoods(files);
        std::set<QString> categories;
        for (qint32 c = 1; c < files.GoodsCount; ++c)
            categories.insert(files.GoodsTable[size_t(c)].Category);
        categoryfile::Forest tree;
        for (const QString& category : categories)
            tree.push_back({0, category});
        files.storage().saveTree(tree);

        exec(QStringLiteral("dbname=postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Database));
        if (!exec(QStringLiteral("dbname=postgres"), QStringLiteral("CREATE DATABASE %1").arg(Database)))
            return;
        {
            ServerStorage schema(connection());
            schema.saveTree(tree);
        }
        const QStringList columns = serverschema::GoodsColumns.split(QStringLiteral(", "));
        for (qint32 from = 1; from < files.GoodsCount; from += 10000) {
            QJsonArray rows;
            for (qint32 c = from; c < std::min<qint32>(files.GoodsCount, from + 10000); ++c) {
                const GoodsItem& item = files.GoodsTable[size_t(c)];
                QJsonObject row{{"code", c}, {"stored_count", qint32(files.GoodsCount)}};
                int column = 0;
                for (const goodsrecord::Field& field : goodsrecord::Fields)
                    row.insert(columns[column++], item.*field.slot);
                rows.append(row);
            }
            const QString json = QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
            QString error;
            if (!exec(connection(),
                      QStringLiteral("INSERT INTO skladix_goods SELECT * FROM "
                                     "json_populate_recordset(null::skladix_goods, '%1')")
                          .arg(QString(json).replace(u'\'', QStringLiteral("''"))),
                      &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return;
            }
        }
        ready = true;
    }
    static QString connection() { return QStringLiteral("dbname=") + Database; }
};

SharedShop* shop(benchmark::State& st, int count)
{
    if (!serverGiven()) {
        st.SkipWithError("no server: PGHOST, PGPORT, PGUSER and PGPASSWORD are not set");
        return nullptr;
    }
    static std::map<int, std::unique_ptr<SharedShop>> shops;
    auto& s = shops[count];
    if (!s)
        s = std::make_unique<SharedShop>(count);
    if (!s->ready) {
        st.SkipWithError("the goods could not be put on the server");
        return nullptr;
    }
    return s.get();
}

struct Started
{
    Started(const QString& dataDir, std::unique_ptr<Storage> store)
        : state(dataDir, std::move(store)), context{state, ui, clock, {}, {}}, windows(context)
    {
        windows.form1().show();
    }
    AppState state;
    SilentInteraction ui;
    SystemClock clock;
    Context context;
    Windows windows;
};

std::unique_ptr<Storage> storeOf(bool server, const QString& dataDir)
{
    if (server)
        return std::make_unique<ServerStorage>(SharedShop::connection(), ServerStorage::GoodsAhead::Read);
    return fileStorage(dataDir);
}

// From nothing to the main window painted over its tree: the files (the aim's measure) and the server.
// The server's connection is part of the start, and its goods are read ahead as the program's start
// reads them. Either may paint before its goods are in; `read_ms` is until they are.
void StartUpOver(benchmark::State& st, bool server)
{
    SharedShop* s = shop(st, int(st.range(0)));
    if (!s)
        return;
    std::vector<double> read;
    for (auto _ : st) {
        QElapsedTimer timer;
        timer.start();
        auto f = std::make_unique<Started>(s->dir.path(), storeOf(server, s->dir.path()));
        benchmark::DoNotOptimize(f->windows.form1().grab().width());
        st.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (f->state.GoodsCount != st.range(0) + 1)
            st.SkipWithError("the goods were not read");
        read.push_back(double(timer.nsecsElapsed()) / 1e6);
        f.reset();
    }
    st.counters["read_ms"] = median(read);
}

void FilesStartUp(benchmark::State& st)
{
    StartUpOver(st, false);
}

void ServerStartUp(benchmark::State& st)
{
    StartUpOver(st, true);
}

// The goods read into the table alone, as start-up reads them.
void ServerLoadGoods(benchmark::State& st)
{
    if (!shop(st, int(st.range(0))))
        return;
    ServerStorage store(SharedShop::connection());
    for (auto _ : st) {
        AppState state(QString(), nullptr);
        if (!store.loadGoods(state))
            st.SkipWithError("the goods were not read");
        benchmark::DoNotOptimize(state.GoodsCount);
    }
}

// The floor of the goods read: the driver's rows of one joined text each, fetched whole and not split.
void ServerRows(benchmark::State& st)
{
    if (!shop(st, int(st.range(0))))
        return;
    const QString name = QStringLiteral("skladix-bench-rows");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(SharedShop::connection());
        db.open();
        for (auto _ : st) {
            QSqlQuery rows(db);
            rows.exec(QStringLiteral("SELECT code, concat_ws(E'\\x1f', %1) FROM skladix_goods ORDER BY code")
                          .arg(serverschema::GoodsColumns));
            qsizetype chars = 0;
            while (rows.next())
                chars += rows.value(1).toString().size();
            benchmark::DoNotOptimize(chars);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A receipt of five lines of a small category, sold until the list shows the new stock: the commit
// and the main window's Load.
void SaleOver(benchmark::State& st, bool server)
{
    SharedShop* s = shop(st, int(st.range(0)));
    if (!s)
        return;
    Started f(s->dir.path(), storeOf(server, s->dir.path()));
    AppState& state = f.state;
    state.chooseCategory(SmallCategory);
    f.windows.form1().Load();
    timeFiveLineSales(
        st, state, [&] { f.windows.form1().Load(); }, SmallCategory);
}

void FilesSale(benchmark::State& st)
{
    SaleOver(st, false);
}

void ServerSale(benchmark::State& st)
{
    SaleOver(st, true);
}

} // namespace

BENCHMARK(FilesStartUp)->Arg(111000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(ServerStartUp)->Arg(111000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(ServerLoadGoods)->Arg(111000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ServerRows)->Arg(111000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FilesSale)->Arg(111000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ServerSale)->Arg(111000)->Unit(benchmark::kMillisecond)->Iterations(20);
