#include "server/shop_data.h"

#include "barcodes/barcode_file.h"
#include "sales/receipt_number.h"
#include "stock/movement_log.h"
#include "stock/receiving_file.h"
#include "stock/record_file.h"
#include "store/error.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QDir>

namespace shopdata {

namespace {

QString inFolder(const QString& folder, const QString& name)
{
    return folder + u'/' + name;
}

SkladixError unreadable(const QString& path)
{
    return SkladixError(QStringLiteral("Ошибка ввода-вывода: не удалось прочитать файл %1")
                            .arg(QDir::toNativeSeparators(path)));
}

SkladixError damaged(const QString& path)
{
    return SkladixError(
        QStringLiteral("Файл %1 повреждён или не прочитан полностью").arg(QDir::toNativeSeparators(path)));
}

QByteArray records(const QString& folder, const QString& name, int recordSize)
{
    const QString path = inFolder(folder, name);
    if (filekind::of(path) == filekind::Kind::Missing)
        return {};
    const auto read = recordfile::read(path, recordSize);
    if (!read)
        throw unreadable(path);
    return *read;
}

} // namespace

ShopData readFolder(const QString& folder)
{
    ShopData shop;
    shop.goods = records(folder, goodsfile::FileName, goodsfile::RecordSize);
    shop.journal = records(folder, salesjournal::FileName, salesjournal::RecordSize);
    shop.movements = movementlog::decodeAll(records(folder, movementlog::FileName, movementlog::RecordSize));
    shop.receivings =
        receivingfile::decodeAll(records(folder, receivingfile::FileName, receivingfile::RecordSize));

    const QString list = inFolder(folder, categoryfile::FileName);
    if (filekind::of(list) != filekind::Kind::Missing) {
        const auto tree = categoryfile::read(list);
        if (!tree || !tree->complete)
            throw damaged(list);
        shop.tree = tree->nodes;
        shop.treeStored = true;
    }

    const QString barcodes = inFolder(folder, barcodefile::FileName);
    auto read = barcodefile::read(barcodes);
    if (read.status == barcodefile::Read::Status::Damaged)
        throw damaged(barcodes);
    shop.barcodes = std::move(read.index);

    const QString number = inFolder(folder, receiptnumber::FileName);
    if (!filekind::isRegularOrMissing(number))
        throw unreadable(number);
    const auto last = receiptnumber::last(folder);
    if (!last)
        throw damaged(number);
    shop.lastReceipt = *last;
    return shop;
}

} // namespace shopdata
