#pragma once

#include "barcodes/barcode_file.h"
#include "barcodes/barcode_text.h"
#include "sales/receipt_number.h"
#include "server/server_storage.h"
#include "server_database_test.h"
#include "stock/movement_log.h"
#include "stock/receiving_file.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"

#include <memory>

// Tests against a real server, each on a database of its own, with a shop's files to load into it.
class ServerTest : public ServerDatabaseTest
{
protected:
    // A statement of the test itself, over a connection of its own to the test's database.
    void sql(const QString& statement) const { TestSql(database).value(statement); }

    // A data folder holding every file of a shop, each with records of its own: texts in Cyrillic and
    // over their fields' widths, records of different stored goods counts, a struck-out sale.
    void writeShopFiles() const
    {
        writeGoods({goods(QStringLiteral("Хлеб"), QStringLiteral("Батон нарезной"), QStringLiteral("12")),
                    goods(QStringLiteral("Молоко"), QString(70, u'М'), QStringLiteral("3,5")),
                    goods(QStringLiteral("Хлеб"), QStringLiteral("Бородинский"), QStringLiteral("0"))});
        writeTree(
            {{0, QStringLiteral("Хлеб")}, {1, QStringLiteral("Ржаной")}, {0, QStringLiteral("Молоко")}});
        writeFile(
            salesjournal::FileName,
            salesjournal::encodeRecord({"21.12.2024", "Хлеб", "Батон нарезной", "2", "10", "20", "1", "5"}) +
                salesjournal::encodeRecord(
                    {"_21.12.2024", "Молоко", QString(70, u'М'), "1", "10", "10", "2", "5"}));
        writeFile(movementlog::FileName,
                  movementlog::encode(
                      {{"21.12.2024", "10:00:00", movementkind::Sale, "1", "-2", "14", "12", "10", "1", ""},
                       {"21.12.2024", "11:00:00", movementkind::Edit, "2", "+1", "2,5", "3,5", "10", "3",
                        "пересорт"}}));
        writeFile(receivingfile::FileName,
                  receivingfile::encode({{"1", "20.12.2024", "09:00:00", "ООО 'Хлеб' \\ №1", "Н-15",
                                          "19.12.2024", "1", "Батон нарезной", "14", "5"},
                                         {"1", "20.12.2024", "09:00:00", "ООО 'Хлеб' \\ №1", "Н-15",
                                          "19.12.2024", "3", "Бородинский", "6", "7"}}));
        BarcodeIndex barcodes;
        barcodes.attach(3, *barcodes::inStoreEan13(3));
        barcodes.attach(1, QStringLiteral("5901234123457"));
        barcodes.attach(1, QStringLiteral("4006381333931"));
        ASSERT_TRUE(barcodefile::write(path(barcodefile::FileName), barcodes));
        ASSERT_TRUE(receiptnumber::setLast(dir.path(), 17));
    }
};
