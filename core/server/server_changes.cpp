// What other tills changed: listened for on the store's connection, and the goods read anew.

#include "server/server_goods_read.h"
#include "server/server_query.h"
#include "server/server_schema.h"
#include "server/server_storage.h"
#include "store/app_state.h"
#include "store/goods_record.h"

#include <QStringList>
#include <map>

void ServerStorage::watchChanges(const std::function<void(const Change&)>& listener)
{
    if (!listener)
        m_listener.reset();
    else if (m_listener)
        m_listener->setListener(listener);
    else
        m_listener = std::make_unique<ServerListener>(m_db, listener);
}

bool ServerStorage::reloadGoods(AppState& state, const Change& change)
{
    const qint32 known = state.GoodsCount;
    std::map<qint32, GoodsItem> read;
    try {
        // Every item: read as start-up reads them, where it can.
        if (change.allGoods) {
            if (auto all = servergoods::readAll(m_db)) {
                for (size_t i = 0; i < all->size(); ++i)
                    read.emplace(qint32(i + 1), std::move((*all)[i]));
            }
        }
        QString sql = QStringLiteral("SELECT code, %1 FROM skladix_goods").arg(serverschema::GoodsColumns);
        QVariantList values;
        if (!change.allGoods) {
            QStringList codes;
            for (const qint32 code : change.goods)
                codes << QString::number(code);
            sql += QStringLiteral(" WHERE code = ANY (?::integer[]) OR code >= ?");
            values << u'{' + codes.join(u',') + u'}' << known;
        }
        const bool readWhole = !read.empty();
        QSqlQuery rows =
            readWhole ? QSqlQuery() : serverdb::run(m_db, sql + QStringLiteral(" ORDER BY code"), values);
        while (!readWhole && rows.next()) {
            GoodsItem item;
            int column = 1;
            for (const goodsrecord::Field& field : goodsrecord::Fields)
                item.*field.slot = rows.value(column++).toString();
            read.emplace(rows.value(0).toInt(), std::move(item));
        }
    } catch (const SkladixError&) {
        return false;
    }
    // The goods added elsewhere follow the table's last item without a gap.
    qint32 next = known;
    for (const auto& [code, item] : read)
        if (code >= known && code != next++)
            return false;
    if (!read.empty() && read.begin()->first < 1)
        return false;
    for (auto& [code, item] : read) {
        if (code >= known)
            state.GoodsTable.push_back(std::move(item));
        // An item left as it was keeps its texts' buffers, so the list's order and the till's search
        // do not take it in again.
        else if (state.GoodsTable[size_t(code)] != item)
            state.GoodsTable[size_t(code)] = std::move(item);
    }
    state.GoodsCount = qint32(state.GoodsTable.size());
    return true;
}
