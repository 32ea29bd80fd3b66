#pragma once

#include "barcodes/barcode_index.h"
#include "store/category_file.h"
#include "store/movement.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The whole shop as the data files hold it: what an upload carries to the server, what a backup of
// the server writes out and what a restore puts back.
struct ShopData
{
    QByteArray goods; // Base.db's records, each with its stored goods count
    categoryfile::Forest tree;
    bool treeStored = false; // List.db is there; without it the tree is empty
    QByteArray journal;      // Sale.db's records
    std::vector<Movement> movements;
    std::vector<ReceivingLine> receivings;
    BarcodeIndex barcodes;
    qint64 lastReceipt = 0; // Receipt.number

    // The parts of the shop, for a replacement of some of them.
    enum Part : unsigned {
        Goods = 1,
        Tree = 2,
        Journal = 4,
        Movements = 8,
        Receivings = 16,
        Barcodes = 32,
        LastReceipt = 64,
        All = 127,
    };
};

namespace shopdata {

// Reads a data folder or a backup folder with the readers the program uses on its own files. A file
// that is missing is empty; one that is damaged, not a regular file or cannot be read throws
// SkladixError naming it. Bytes after the last whole record of a record file belong to no record.
ShopData readFolder(const QString& folder);

} // namespace shopdata
