#include "server/server_upload.h"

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
    // Checked before the folder is read; the replacement itself is one transaction, so a load that
    // fails after this leaves the server empty.
    if (!server.isEmpty())
        throw SkladixError(QStringLiteral("база данных на сервере не пуста"));
    const ShopData shop = shopdata::readFolder(folder);
    server.replaceShop(shop);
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
