#pragma once

#include "store/category_file.h"
#include "store/goods_item.h"
#include "store/goods_order.h"
#include "store/goods_table.h"
#include "store/receipt_line.h"
#include "store/sale_rows.h"
#include "store/sold_receipt.h"
#include "store/storage.h"

#include <QString>
#include <memory>
#include <vector>

// The program-wide state that every window reads and changes in place. The application owns one;
// a test builds a fresh one over a folder of its own.
struct AppState
{
    static inline const QString DefaultCurrency = QStringLiteral("грн.");

    AppState(QString dataFolder, std::unique_ptr<Storage> store)
        : dataDir(std::move(dataFolder)), m_storage(std::move(store))
    {
    }

    QString dataDir; // the folder of settings.ini and Back_UP, and of the data files when they are the store

    // Where the goods, the category tree and the journal are kept; every command reads and writes them here.
    Storage& storage() const { return *m_storage; }

    // A read of the goods still under way, which the table and the count wait for when used.
    GoodsReadGate goodsRead;
    // Whether the category holds no goods, known without waiting for a read under way: one is begun
    // only over goods that all have a category. False says nothing.
    bool surelyNoGoodsIn(const QString& category) const { return goodsRead.pending() && category.isEmpty(); }
    // Index 0 is an empty entry that is never a goods item; the goods are 1 .. GoodsCount - 1.
    GoodsTableValue GoodsTable{goodsRead};
    GoodsCountValue GoodsCount{goodsRead, 1};

    // The goods list's order over the whole table; a cache that brings itself up to date when read.
    mutable GoodsOrder goodsOrder;

    // The category tree as List.db holds it; the tree widgets show it.
    categoryfile::Forest Categories;

    // The category whose goods the list shows and that new goods go into. Once the category shown has
    // been deleted none is current until another is chosen: the list shows nothing and no goods are entered.
    QString CurrentCategory;
    bool noCurrentCategory = false;
    void chooseCategory(const QString& text)
    {
        CurrentCategory = text;
        noCurrentCategory = false;
    }
    void dropCurrentCategory()
    {
        CurrentCategory.clear();
        noCurrentCategory = true;
    }
    qint32 SelectedRow = 0;
    qint32 SelectedCode = 0;
    qint32 EditCode = 0;
    QString Currency = DefaultCurrency;

    // The open receipt; its length is the number of receipt lines.
    std::vector<ReceiptLine> Receipt;
    qint32 ReceiptRow = 0;
    double UnitPrice = 0;
    double LineSum = 0;

    // The sales report's copy of the journal, and its window's remembered choices.
    SaleRowTable SaleRows;
    qint32 ReportRow = 1;
    QString ReportGroup;

    // Set when Base.db exists but could not be loaded: such a file is never written over.
    bool goodsFileUnloaded = false;
    // Set when List.db exists but was not read whole: it is kept as a copy before it is replaced.
    bool treeFileUnread = false;

    // The folder of the last CSV export in this run; the next export offers it.
    QString exportFolder;

    // The receipt sold last, for its slip.
    SoldReceipt lastSold;

    qint32 ReceiptLines() const { return qint32(Receipt.size()); }

    // The item of a code, or the error box when no goods item has that code.
    GoodsItem& item(qint32 code);

    // Back to the empty table, as before loading the goods file.
    void clearGoods();

    QString dataPath(const QString& fileName) const { return dataDir + u'/' + fileName; }

private:
    std::unique_ptr<Storage> m_storage;
};
