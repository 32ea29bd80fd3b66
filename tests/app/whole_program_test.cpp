// A day in the shop through the windows of the whole program: from an empty data folder to a sale,
// the two reports, a backup, a price change and the restore that undoes it, with the files checked
// byte for byte after every step.

#include "catalog/goods_edit_dialog.h"
#include "catalog/goods_entry_dialog.h"
#include "catalog/goods_fields.h"
#include "common/string_grid.h"
#include "reports/sales_report_model.h"
#include "reports/sales_report_window.h"
#include "reports/stock_report_window.h"
#include "sales/receipt_window.h"
#include "sales/sale_preparation_dialog.h"
#include "store/cp1251.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QString Milk = QStringLiteral("Молоко");
const QString BackupFolder = QStringLiteral("Back_UP/21.12.2024_09.05.07");

GoodsItem kefir()
{
    GoodsItem item = goods(Milk, QStringLiteral("Кефир"), "10", "12,5", "11", "9");
    item.Showcase = QStringLiteral("холодильник");
    item.Supplier = QStringLiteral("Галичина");
    item.MinStock = "3";
    item.Code = "1";
    return item;
}

GoodsItem cheese()
{
    GoodsItem item = goods(Milk, QStringLiteral("Сыр"), "5", "80", "75", "60");
    item.Showcase = QStringLiteral("витрина 2");
    item.Supplier = QStringLiteral("Молочный двор");
    item.MinStock = "1";
    item.Code = "2";
    return item;
}

// Grid rows of the milk list, sorted by name.
constexpr int KefirRow = 1, CheeseRow = 2;

class WholeProgramTest : public AppTest
{
protected:
    QByteArray expectedList(const categoryfile::Forest& nodes) const
    {
        const QString file = path(QStringLiteral("expected-list"));
        EXPECT_TRUE(categoryfile::write(file, nodes));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.remove();
        return bytes;
    }

    void addCategory(const QString& name)
    {
        ui.whileModal([name](QDialog& d) {
            type(child<QLineEdit>(d, "Edit1"), name);
            click(d, "BitBtn1");
        });
        click(main(), "BitBtn1");
    }

    // "Новый товар" with every field typed as the user would.
    void enterGoods(const GoodsItem& item)
    {
        ui.whileModal([item](QDialog& d) {
            typeGoods(d, item);
            click(d, "BitBtn1");
        });
        click(main(), "BitBtn4");
    }

    // "Продать" on a row, the quantity, "Ок"; then the action in the receipt that opens.
    void sell(int gridRow, const QString& qty, const std::function<void(TForm6&)>& inReceipt)
    {
        clickRow(gridRow);
        ui.whileModal([qty](QDialog& d) {
            auto* edit = &child<QLineEdit>(d, "Edit1");
            EXPECT_EQ(edit->text(), "1");
            edit->clear();
            type(*edit, qty);
            click(d, "BitBtn1");
        });
        ui.whileModal([inReceipt](QDialog& d) { inReceipt(static_cast<TForm6&>(d)); });
        click(main(), "BitBtn3");
    }

    QList<QByteArray> dataFiles() const
    {
        return {readFile(goodsfile::FileName), readFile(categoryfile::FileName),
                readFile(salesjournal::FileName)};
    }
    QList<QByteArray> backupFiles() const
    {
        return {readFile(BackupFolder + u'/' + goodsfile::FileName),
                readFile(BackupFolder + u'/' + categoryfile::FileName),
                readFile(BackupFolder + u'/' + salesjournal::FileName)};
    }
};

} // namespace

TEST_F(WholeProgramTest, ATypicalDayFromAnEmptyFolderToARestore)
{
    // 1. The first start finds no goods file.
    start();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Ошибка при загрузке базы")});
    ui.clearShown();
    main().show();

    // 2. A category.
    addCategory(Milk);
    EXPECT_EQ(readFile(categoryfile::FileName), expectedList({{0, Milk}}));
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn4").isEnabled());

    // 3. Two goods in it, codes 1 and 2.
    chooseCategory(Milk);
    enterGoods(kefir());
    enterGoods(cheese());
    EXPECT_EQ(readFile(goodsfile::FileName),
              goodsfile::encodeRecord(kefir(), 2) + goodsfile::encodeRecord(cheese(), 3));
    EXPECT_EQ(goodsColumn(1), (QStringList{QStringLiteral("Кефир"), QStringLiteral("Сыр")}));
    ASSERT_EQ(state->GoodsCount, 3);

    // 4. Both sold on one receipt: two kefir, then "Еще", one cheese, then the commit.
    chooseCategory(Milk);
    sell(KefirRow, "2", [](TForm6& receipt) {
        EXPECT_EQ(child<QLabel>(receipt, "Label2").text(), "25");
        click(receipt, "BitBtn2");
    });
    EXPECT_EQ(readFile(salesjournal::FileName), QByteArray()) << "nothing is sold before the commit";
    sell(CheeseRow, "1", [](TForm6& receipt) {
        EXPECT_EQ(
            gridModel<StringGridModel>(receipt, "StringGrid1").rows(),
            (std::vector<QStringList>{{"1", "Кефир", "2", "12,5", "25"}, {"2", "Сыр", "1", "80", "80"}}));
        EXPECT_EQ(child<QLabel>(receipt, "Label2").text(), "105");
        child<QLineEdit>(receipt, "Edit1").clear();
        type(child<QLineEdit>(receipt, "Edit1"), "110");
        EXPECT_EQ(child<QLabel>(receipt, "Label5").text(), "5");
        click(receipt, "BitBtn1");
    });
    EXPECT_TRUE(ui.errors().isEmpty());
    EXPECT_TRUE(state->Receipt.empty());

    GoodsItem kefirLeft = kefir(), cheeseLeft = cheese();
    kefirLeft.Qty = "8";
    cheeseLeft.Qty = "4";
    EXPECT_EQ(readFile(goodsfile::FileName),
              goodsfile::encodeRecord(kefirLeft, 3) + goodsfile::encodeRecord(cheeseLeft, 3));
    EXPECT_EQ(readFile(salesjournal::FileName),
              salesjournal::encodeRecord({"21.12.2024", Milk, "Кефир", "2", "12,5", "25", "1", "9"}) +
                  salesjournal::encodeRecord({"21.12.2024", Milk, "Сыр", "1", "80", "80", "2", "60"}));
    EXPECT_EQ(goodsColumn(2), (QStringList{"8", "4"}));

    // 5. The sales report of the day and the stock report of the category.
    ui.whileModal([](QDialog& d) {
        auto& report = static_cast<TForm8&>(d);
        click(report, "BitBtn1");
        ASSERT_EQ(gridModel<SalesReportModel>(report, "StringGrid1").rowCount(), 2);
        EXPECT_EQ(gridModel<SalesReportModel>(report, "StringGrid1").cell(1, 3), QStringLiteral("Кефир"));
        EXPECT_EQ(gridModel<SalesReportModel>(report, "StringGrid1").cell(1, 8), "7");
        EXPECT_EQ(gridModel<SalesReportModel>(report, "StringGrid1").cell(2, 3), QStringLiteral("Сыр"));
        EXPECT_EQ(gridModel<SalesReportModel>(report, "StringGrid1").cell(2, 8), "20");
        EXPECT_EQ(child<QLabel>(report, "Label3").text(),
                  QStringLiteral("27 грн.")); // 2 × (12,5 − 9) + (80 − 60)
        EXPECT_EQ(child<QLabel>(report, "Label6").text(), QStringLiteral("105 грн."));
    });
    child<QAction>(main(), "N5").trigger();
    ui.whileModal([](QDialog& d) {
        auto& report = static_cast<TForm12&>(d);
        EXPECT_EQ(child<QLabel>(report, "Label1").text(),
                  QStringLiteral("    312.00 грн.")); // 8 × 9 + 4 × 60
        EXPECT_EQ(child<QLabel>(report, "Label2").text(),
                  QStringLiteral("    420.00 грн.")); // 8 × 12,5 + 4 × 80
        click(report, "BitBtn1");
    });
    child<QAction>(main(), "N6").trigger();
    EXPECT_TRUE(ui.errors().isEmpty());

    // 6. A backup: the three files and the movement log of the sale as they stand, and the marker to
    // restore from.
    const QList<QByteArray> afterSale = dataFiles();
    ui.clearShown();
    child<QAction>(main(), "N12").trigger();
    const QString folder = path(BackupFolder);
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Резервная копия успешно создана в каталоге: ") + folder});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{"Base.db", "List.db", "Move.db", "Sale.db", "restore.sys"}));
    EXPECT_EQ(backupFiles(), afterSale);
    EXPECT_EQ(readFile(BackupFolder + "/Move.db"), readFile("Move.db"));
    EXPECT_EQ(readFile(BackupFolder + "/restore.sys"),
              cp1251::encode(folder) + "\r\n21.12.2024 09:05:07\r\n");

    // 7. The cheese's retail price goes up; only its record changes.
    clickRow(CheeseRow);
    ui.whileModal([](QDialog& d) {
        QLineEdit* retail = &child<QLineEdit>(d, "Edit5");
        EXPECT_EQ(retail->text(), "80");
        retail->clear();
        type(*retail, "85");
        click(d, "BitBtn1");
    });
    click(main(), "BitBtn5");
    GoodsItem dearer = cheeseLeft;
    dearer.RetailPrice = "85";
    EXPECT_EQ(readFile(goodsfile::FileName),
              goodsfile::encodeRecord(kefirLeft, 3) + goodsfile::encodeRecord(dearer, 3));
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("85 грн"));
    EXPECT_EQ(dataFiles().mid(1), afterSale.mid(1));

    // 8. The restore brings the backup's files and the old price back.
    ui.clearShown();
    ui.chooseFile(folder + "/restore.sys");
    ui.answer(true);
    child<QAction>(main(), "N13").trigger();
    // The backup was made within the same second, so the data before the restore go to a folder of
    // the same name with a number added.
    EXPECT_EQ(
        ui.messages(),
        QStringList{QStringLiteral("База данных успешно восстановлена состоянием на 21.12.2024 09:05:07\n"
                                   "Текущая база перед восстановлением сохранена в каталоге: ") +
                    QDir::toNativeSeparators(folder + "_2")});
    EXPECT_TRUE(ui.errors().isEmpty());
    EXPECT_EQ(dataFiles(), backupFiles());
    EXPECT_EQ(dataFiles(), afterSale);
    EXPECT_EQ(state->item(2).RetailPrice, "80");
    chooseCategory(Milk);
    EXPECT_EQ(goodsColumn(1), (QStringList{QStringLiteral("Кефир"), QStringLiteral("Сыр")}));
    clickRow(CheeseRow);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("80 грн."));

    // The next start reads the same day back from the files.
    ui.clearShown();
    restart();
    EXPECT_TRUE(ui.shown().empty());
    ASSERT_EQ(state->GoodsCount, 3);
    EXPECT_EQ(state->item(1), kefirLeft);
    EXPECT_EQ(state->item(2), cheeseLeft);
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").topLevelItemCount(), 1);
}
