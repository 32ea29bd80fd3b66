#include "server/server_goods_read.h"

#include "server/server_query.h"
#include "server/server_schema.h"
#include "store/goods_record.h"

namespace servergoods {

namespace {

constexpr char16_t FieldEnd = 0x1f; // the unit separator, which no goods text holds
constexpr int FieldCount = int(std::size(goodsrecord::Fields));

} // namespace

std::optional<std::vector<GoodsItem>> readAll(const QSqlDatabase& db)
{
    QSqlQuery rows = serverdb::runWhole(
        db, QStringLiteral("SELECT code, concat_ws(E'\\x1f', %1) FROM skladix_goods ORDER BY code")
                .arg(serverschema::GoodsColumns));
    std::vector<GoodsItem> items;
    while (rows.next()) {
        if (rows.value(0).toLongLong() != qint64(items.size()) + 1)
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
    return items;
}

} // namespace servergoods
