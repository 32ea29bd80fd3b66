#include "catalog/goods_list_model.h"

GoodsListModel::GoodsListModel(QObject* parent)
    : GridTextModel({QStringLiteral("Код"), QStringLiteral("Найменование"), QStringLiteral("Кол-во"),
                     QStringLiteral("Витрина"), QStringLiteral("Поставщик")},
                    parent)
{
}

void GoodsListModel::setListing(GoodsListing listing)
{
    beginResetModel();
    m_listing = std::move(listing);
    endResetModel();
}

QString GoodsListModel::text(int row, int column) const
{
    // The goods list shows the first five cells; the purchase price is the stock report's.
    if (size_t(row) >= m_listing.size() || column < 0 || column >= 5)
        return {};
    return m_listing.row(size_t(row))[size_t(column)];
}
