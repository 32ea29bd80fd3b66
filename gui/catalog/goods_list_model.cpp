#include "catalog/goods_list_model.h"

GoodsListModel::GoodsListModel(QObject* parent)
    : GoodsListingModel({QStringLiteral("Код"), QStringLiteral("Найменование"), QStringLiteral("Кол-во"),
                         QStringLiteral("Витрина"), QStringLiteral("Поставщик")},
                        parent)
{
}

QString GoodsListModel::text(int row, int column) const
{
    // The goods list shows the first five cells; the sixth, the purchase price, is for the stock report.
    const GoodsCells* cells = listedRow(row);
    if (!cells || column < 0 || column >= 5)
        return {};
    return (*cells)[size_t(column)];
}
