#include "server/server_goods_read.h"

#include "server/server_query.h"
#include "server/server_schema.h"
#include "store/error.h"
#include "store/goods_record.h"

#include <QAtomicInt>
#include <future>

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
// dearest part of a start-up's read, overlap.
std::optional<std::vector<GoodsItem>> readAllApart(const QString& options)
{
    std::promise<qint64> counted;
    const std::shared_future<qint64> count = counted.get_future().share();
    std::vector<std::future<std::optional<std::vector<GoodsItem>>>> apart;
    for (qint64 part = 1; part < Ranges; ++part)
        apart.push_back(std::async(std::launch::async, [options, count, part] {
            return overOwnConnection(options,
                                     [&](const QSqlDatabase& db) -> std::optional<std::vector<GoodsItem>> {
                                         serverdb::open(db);
                                         const qint64 n = count.get();
                                         if (n < 0)
                                             return std::nullopt;
                                         if (partsOf(n) == 1)
                                             return std::vector<GoodsItem>();
                                         return readRange(db, 1 + n * part / Ranges, n * (part + 1) / Ranges);
                                     });
        }));
    bool told = false;
    std::optional<std::vector<GoodsItem>> first;
    try {
        first = overOwnConnection(options, [&](const QSqlDatabase& db) {
            const qint64 n = largestCode(db);
            counted.set_value(n);
            told = true;
            return readRange(db, 1, n / partsOf(n));
        });
    } catch (...) {
        if (!told)
            counted.set_value(-1);
        throw;
    }
    // The first connection failed before the count: the others give up.
    if (!told)
        counted.set_value(-1);
    return joined(std::move(first), apart);
}

} // namespace servergoods
