#include "server/server_upload.h"

#include "server/server_replace.h"
#include "server/server_storage.h"
#include "server/shop_data.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QDir>

namespace serverupload {

QString question(const QString& folder)
{
    return QStringLiteral("Загрузить базу из папки %1 на сервер?").arg(QDir::toNativeSeparators(folder));
}

Loaded load(ServerStorage& server, const QString& folder)
{
    // Checked before the folder is read, and again under the load's lock, which another till's load
    // may have taken meanwhile; the load is one transaction, so one that fails leaves the server empty.
    if (!server.isEmpty())
        throw SkladixError(serverreplace::NotEmpty);
    const ShopData shop = shopdata::readFolder(folder);
    server.loadShop(shop);
    return {shop.goods.size() / goodsfile::RecordSize, shop.journal.size() / salesjournal::RecordSize};
}

QString doneText(const QString& folder, const Loaded& loaded)
{
    return QStringLiteral("База из папки %1 загружена на сервер: товаров %2, записей журнала продаж %3")
        .arg(QDir::toNativeSeparators(folder))
        .arg(loaded.goods)
        .arg(loaded.sales);
}

} // namespace serverupload
