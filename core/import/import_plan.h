#pragma once

#include "import/csv_table.h"
#include "import/import_settings.h"
#include "store/goods_item.h"

#include <QString>
#include <vector>

struct AppState;

// What an import of goods would do with each row of a file, worked out before anything is written:
// the goods it updates, the goods it adds, and the rows it cannot take, each with its reason.
namespace goodsimport {

struct Update
{
    qint32 code;
    GoodsItem item; // as it becomes
};

struct Refused
{
    int line; // of the file, from 1
    QString reason;
};

struct Plan
{
    std::vector<Update> updates;
    std::vector<GoodsItem> added; // without category and code, which the import gives them
    std::vector<Refused> refused;
    // Rows read, the header not counted.
    size_t rows = 0;
};

// Each row after the header (when the settings say there is one): a row whose code, or barcode, is
// that of a goods item updates the fields its columns feed, and an empty cell keeps the item's
// field; a row without one is a new item. A row is refused for a code of no goods item, a key that
// an earlier row has, a number that is none or that the goods file cannot hold whole, and a new item
// without its three prices.
Plan plan(const AppState& state, const csvtable::Rows& rows, const importsettings::Settings& settings);

} // namespace goodsimport
