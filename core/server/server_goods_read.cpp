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
constexpr qint64 Ranges = 4;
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
std::optional<std::vector<GoodsItem>> readRangeApart(const QString& options, qint64 first, qint64 last)
{
    static QAtomicInt made;
    const QString name = QStringLiteral("skladix-goods-read-%1").arg(made.fetchAndAddRelaxed(1));
    std::optional<std::vector<GoodsItem>> items;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(options);
        try {
            items = readRange(db, first, last);
        } catch (const SkladixError&) {
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return items;
}

} // namespace

std::optional<std::vector<GoodsItem>> readAll(const QSqlDatabase& db)
{
    QSqlQuery counted =
        serverdb::run(db, QStringLiteral("SELECT count(*), coalesce(max(code), 0) FROM skladix_goods"));
    if (!counted.next() || counted.value(0).toLongLong() != counted.value(1).toLongLong())
        return std::nullopt;
    const qint64 count = counted.value(0).toLongLong();
    const qint64 parts = count < MinRangeGoods ? 1 : Ranges;
    std::vector<std::future<std::optional<std::vector<GoodsItem>>>> apart;
    for (qint64 part = 1; part < parts; ++part)
        apart.push_back(std::async(std::launch::async, readRangeApart, db.connectOptions(),
                                   1 + count * part / parts, count * (part + 1) / parts));
    std::optional<std::vector<GoodsItem>> items = readRange(db, 1, count / parts);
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

} // namespace servergoods
