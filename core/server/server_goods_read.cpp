#include "server/server_goods_read.h"

#include "server/server_query.h"
#include "server/server_schema.h"
#include "store/error.h"
#include "store/goods_record.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QScopeGuard>
#include <future>
#include <latch>

namespace servergoods {

namespace {

constexpr char16_t FieldEnd = 0x1f; // the unit separator, which no goods text holds
constexpr int FieldCount = int(std::size(goodsrecord::Fields));
// A large table is read in this many ranges at once, each over a connection of its own.
constexpr qint64 Ranges = 8;
constexpr qint64 MinRangeGoods = 20000;

// The items of codes first .. last, or nothing when a row is missing or cannot be split.
std::optional<std::vector<GoodsItem>> readRange(const QSqlDatabase& db, qint64 first, qint64 last)
{
    QSqlQuery rows =
        serverdb::runWhole(db, QStringLiteral("SELECT code, concat_ws(E'\\x1f', %1) FROM skladix_goods "
                                              "WHERE code BETWEEN %2 AND %3 ORDER BY code")
                                   .arg(serverschema::GoodsColumns)
                                   .arg(first)
                                   .arg(last));
    std::vector<GoodsItem> items;
    items.reserve(size_t(last - first + 1));
    while (rows.next()) {
        if (rows.value(0).toLongLong() != first + qint64(items.size()))
            return std::nullopt;
        const QString row = rows.value(1).toString();
        const QChar* const text = row.constData();
        const qsizetype size = row.size();
        GoodsItem& item = items.emplace_back();
        qsizetype at = 0;
        for (int field = 0; field < FieldCount; ++field) {
            const qsizetype start = at;
            while (at < size && text[at] != FieldEnd)
                ++at;
            item.*goodsrecord::Fields[field].slot = QString(text + start, at - start);
            // A text that holds the separator itself splits into too many fields.
            if ((field == FieldCount - 1) != (at == size))
                return std::nullopt;
            ++at;
        }
    }
    if (qint64(items.size()) != last - first + 1)
        return std::nullopt;
    return items;
}

// A range read over a connection of its own, on a worker thread: the server makes the rows of each
// range at the same time. Nothing when it could not.
QAtomicInt made; // connections, each with a name of its own

template <typename Read>
std::optional<std::vector<GoodsItem>> overOwnConnection(const QString& options, const Read& read)
{
    const QString name = QStringLiteral("skladix-goods-read-%1").arg(made.fetchAndAddRelaxed(1));
    std::optional<std::vector<GoodsItem>> items;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(options);
        try {
            items = read(db);
        } catch (const SkladixError&) {
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return items;
}

std::optional<std::vector<GoodsItem>> readRangeApart(const QString& options, qint64 first, qint64 last)
{
    return overOwnConnection(options, [&](const QSqlDatabase& db) { return readRange(db, first, last); });
}

qint64 largestCode(const QSqlDatabase& db)
{
    // Each range checks that it holds every code of its own, so the largest code is the count: an
    // index lookup where counting would scan the table.
    return serverdb::single(db, QStringLiteral("SELECT coalesce(max(code), 0) FROM skladix_goods"))
        .toLongLong();
}

qint64 partsOf(qint64 count)
{
    return count < MinRangeGoods ? 1 : Ranges;
}

// Puts the ranges after the first in code order; nothing when any is missing.
std::optional<std::vector<GoodsItem>>
joined(std::optional<std::vector<GoodsItem>> items,
       std::vector<std::future<std::optional<std::vector<GoodsItem>>>>& apart)
{
    for (auto& range : apart) {
        std::optional<std::vector<GoodsItem>> read = range.get();
        if (!items || !read)
            items.reset();
        else
            items->insert(items->end(), std::make_move_iterator(read->begin()),
                          std::make_move_iterator(read->end()));
    }
    return items;
}

} // namespace

std::optional<std::vector<GoodsItem>> readAll(const QSqlDatabase& db)
{
    const qint64 count = largestCode(db);
    const qint64 parts = partsOf(count);
    std::vector<std::future<std::optional<std::vector<GoodsItem>>>> apart;
    for (qint64 part = 1; part < parts; ++part)
        apart.push_back(std::async(std::launch::async, readRangeApart, db.connectOptions(),
                                   1 + count * part / parts, count * (part + 1) / parts));
    return joined(readRange(db, 1, count / parts), apart);
}

// Every range's connection is opened while the first asks for the count, so that the openings, the
// dearest part of a start-up's read, overlap. The ranges are read in one snapshot, which the first
// exports and keeps until every other has taken it.
std::optional<std::vector<GoodsItem>> readAllApart(const QString& options,
                                                   const std::shared_future<void>& ready)
{
    struct Snapshot
    {
        qint64 count = -1; // none to read in
        QString id;
    };
    std::promise<Snapshot> taken;
    const std::shared_future<Snapshot> snapshot = taken.get_future().share();
    std::latch imported(Ranges - 1);
    std::vector<std::future<std::optional<std::vector<GoodsItem>>>> apart;
    for (qint64 part = 1; part < Ranges; ++part)
        apart.push_back(std::async(std::launch::async, [options, snapshot, part, &imported] {
            bool inSnapshot = false;
            const auto giveUp = qScopeGuard([&] {
                if (!inSnapshot)
                    imported.count_down();
            });
            return overOwnConnection(
                options, [&](const QSqlDatabase& db) -> std::optional<std::vector<GoodsItem>> {
                    serverdb::open(db);
                    const Snapshot& of = snapshot.get();
                    if (of.count < 0)
                        return std::nullopt;
                    if (partsOf(of.count) == 1)
                        return std::vector<GoodsItem>();
                    serverdb::runWhole(db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
                    serverdb::runWhole(db, QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(of.id));
                    inSnapshot = true;
                    imported.count_down();
                    return readRange(db, 1 + of.count * part / Ranges, of.count * (part + 1) / Ranges);
                });
        }));
    bool told = false;
    const auto tell = [&](Snapshot of) {
        if (!told)
            taken.set_value(std::move(of));
        told = true;
    };
    std::optional<std::vector<GoodsItem>> first;
    try {
        first = overOwnConnection(options, [&](const QSqlDatabase& db) {
            serverdb::open(db);
            if (ready.valid())
                ready.wait();
            serverdb::runWhole(db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
            QSqlQuery exported = serverdb::runWhole(
                db, QStringLiteral("SELECT pg_export_snapshot(), coalesce(max(code), 0) FROM skladix_goods"));
            Snapshot of;
            // The server's own name for the snapshot; anything else is not put into a statement.
            static const QRegularExpression name(QStringLiteral("^[0-9A-Fa-f-]+$"));
            if (exported.next() && name.match(exported.value(0).toString()).hasMatch())
                of = {exported.value(1).toLongLong(), exported.value(0).toString()};
            tell(of);
            std::optional<std::vector<GoodsItem>> items;
            if (of.count >= 0)
                items = readRange(db, 1, of.count / partsOf(of.count));
            imported.wait();
            return items;
        });
    } catch (...) {
        tell({});
        throw;
    }
    // The first connection failed before the count: the others give up.
    tell({});
    return joined(std::move(first), apart);
}

} // namespace servergoods
