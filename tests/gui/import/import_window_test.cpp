/*
 * Runs the goods import from the menu entry to the files on disk, once with a file that can be
 * taken whole and once with rows that cannot. The base fixture supplies the data files, the
 * running application and the fake interaction. A test names the file to choose and the steps to
 * do in the modal dialog first, and triggers the menu action last, since the dialog runs inside
 * that call. Afterwards it compares the messages, the goods in memory and the stored files with
 * what the rows should have given.
 */
#include "import/import_settings.h"
#include "import/import_window.h"
#include "stock/movement_log.h"
#include "store/cp1251.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

namespace {

// A file as a Russian spreadsheet saves it: Windows-1251, ";" and decimal commas, a header row.
QByteArray spreadsheet(int goodsCount)
{
    QString text = QStringLiteral("Код;Наименование;Кол-во;Цена закупки;Опт;Розница;Поставщик\r\n");
    // The one row with a code, which matches the goods already stored and so updates it. Its name
    // is quoted because it contains the separator itself.
    text += QStringLiteral("1;\"Сыр; твёрдый\";12;9,5;11;12,5;Молокозавод\r\n");
    // The remaining rows have an empty code and therefore become new goods. For i = 1 the row is:
    // ;Товар 1;1;1,25;2;3,5;ООО "Опт". The supplier has quotes inside a field that does not begin
    // with one.
    for (int i = 1; i < goodsCount; ++i)
        text += QStringLiteral(";Товар %1;%2;%3,25;%4;%5,5;ООО \"Опт\"\r\n")
                    .arg(i)
                    .arg(i % 50)
                    .arg(i % 100)
                    .arg(i % 100 + 1)
                    .arg(i % 100 + 2);
    return cp1251::encode(text);
}

class ImportWindowTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The category tree and the goods have to be on disk before start(), and the category can
        // be chosen only once the application runs.
        writeTree({{0, QStringLiteral("Молоко")}, {0, QStringLiteral("Бакалея")}});
        writeGoods({goods("Молоко", "Сыр", "10", "12,5", "11", "9")});
        start();
        chooseCategory(QStringLiteral("Молоко"));
    }
    ImportWindow& window() const { return windows->goodsImport(); }
    // The column each field's box has chosen, 0 for none, in the order of the fields.
    std::vector<int> columns(QDialog& d) const
    {
        std::vector<int> out;
        out.reserve(importsettings::FieldCount);
        // Entry 0 of a box means no column, so the index of any other entry is the column's number
        // counted from 1.
        for (int f = 0; f < importsettings::FieldCount; ++f)
            out.push_back(child<QComboBox>(d, QStringLiteral("ColumnBox%1").arg(f).toLatin1().constData())
                              .currentIndex());
        return out;
    }
    QStringList refused(QDialog& d) const
    {
        auto& grid = child<QTableWidget>(d, "RefusedGrid");
        QStringList out;
        // Joins the two cells of a row, the line number in the file and the reason, into one
        // string such as "4 нет товара с кодом «7»".
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.item(r, 0)->text() + u' ' + grid.item(r, 1)->text();
        return out;
    }
};

} // namespace

TEST_F(ImportWindowTest, TheMainMenuEndsWithTheImportAfterASeparator)
{
    // The import entry is in the second menu of the bar, index 1.
    const QList<QAction*> entries = main().menuBar()->actions().value(1)->menu()->actions();
    ASSERT_GE(entries.size(), 2);
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
    EXPECT_EQ(entries.last()->text(), QStringLiteral("Импорт товаров…"));
    EXPECT_EQ(entries.last()->objectName(), QStringLiteral("ImportAction"));
}

TEST_F(ImportWindowTest, ImportsAThousandGoodsFromAWindows1251File)
{
    writeFile("goods.csv", spreadsheet(1000));
    ui.chooseFile(path("goods.csv"));
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Импорт товаров"));
        EXPECT_EQ(child<QComboBox>(d, "EncodingBox").currentText(), "Windows-1251");
        EXPECT_EQ(child<QComboBox>(d, "SeparatorBox").currentText(), "точка с запятой «;»");
        auto& preview = child<QTableWidget>(d, "PreviewGrid");
        EXPECT_EQ(preview.rowCount(), ImportWindow::PreviewRows);
        EXPECT_EQ(preview.columnCount(), 7);
        EXPECT_EQ(preview.horizontalHeaderItem(1)->text(), "2 Наименование");
        // The header row is not among the preview's rows: row 0 is the first goods of the file,
        // and the header's text went into the column titles with the column number in front.
        EXPECT_EQ(preview.item(0, 1)->text(), "Сыр; твёрдый");
        EXPECT_EQ(preview.item(1, 3)->text(), "1,25");
        // A first import takes the columns the header names: code, barcode, name, showcase, stock,
        // supplier, minimum stock and the three prices.
        EXPECT_EQ(columns(d), (std::vector<int>{1, 0, 2, 0, 3, 7, 0, 4, 5, 6}));
        // Field 5 is the supplier. Without a column for it the new goods get an empty supplier,
        // and the next import must start with 0 in this place too.
        child<QComboBox>(d, "ColumnBox5").setCurrentIndex(0);
        // Entry 1 is "Бакалея", the category the new goods are put in. The updated cheese stays in
        // "Молоко".
        child<QComboBox>(d, "CategoryBox").setCurrentIndex(1);
        click(d, "CheckButton");
        // The answer must be waiting before the click, because the question is asked during it.
        ui.answer(true);
        click(d, "ImportButton");
        EXPECT_TRUE(refused(d).isEmpty());
    });
    child<QAction>(main(), "ImportAction").trigger();
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              QStringList{"Импортировать товары: обновить 1, добавить 999?"});
    EXPECT_EQ(ui.messages(), (QStringList{"Все строки можно взять: обновить товаров 1, добавить 999",
                                          "Импорт завершён: обновлено товаров 1, добавлено 999"}));

    // Goods are kept from index 1 and GoodsCount is one more than their number: 1 updated and 999
    // added make 1000 goods and a count of 1001.
    EXPECT_EQ(state->GoodsCount, 1001);
    EXPECT_EQ(state->GoodsTable[1].Name, "Сыр; твёрдый");
    EXPECT_EQ(state->GoodsTable[1].Qty, "12");
    EXPECT_EQ(state->GoodsTable[1000].Category, "Бакалея");
    EXPECT_EQ(state->GoodsTable[1000].Name, "Товар 999");
    // Index 1000 holds the row made with i = 999, and 999 % 100 = 99 gives the price 99,25.
    EXPECT_EQ(state->GoodsTable[1000].PurchasePrice, "99,25");
    EXPECT_EQ(state->GoodsTable[1000].Supplier, "");
    // One record for each of the 1000 goods. The movement log below is shorter: the stock is i %
    // 50, which is zero for 50, 100 and so on up to 950, 19 rows in all, so 981 movements remain.
    EXPECT_EQ(readFile(goodsfile::FileName).size(), 1000 * goodsfile::RecordSize);
    // Cheese's new stock and every new item's that is not zero.
    EXPECT_EQ(readFile(movementlog::FileName).size(), (1 + 999 - 19) * movementlog::RecordSize);
    // The grid still shows "Молоко", so the goods added to the other category do not appear in it.
    EXPECT_EQ(goodsColumn(1), QStringList{"Сыр; твёрдый"});

    // The next import starts from the same columns, read back from settings.ini.
    restart();
    writeFile("more.csv", spreadsheet(2));
    ui.chooseFile(path("more.csv"));
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(columns(d), (std::vector<int>{1, 0, 2, 0, 3, 0, 0, 4, 5, 6}));
        EXPECT_EQ(child<QComboBox>(d, "CategoryBox").currentData().toString(), "Бакалея");
    });
    child<QAction>(main(), "ImportAction").trigger();
}

TEST_F(ImportWindowTest, ListsTheRowsItCannotTakeAndWritesNothing)
{
    // The first three bytes are the UTF-8 byte order mark. Unlike the spreadsheet file, this one
    // has bare line feeds and shortened price titles.
    writeFile("bad.csv", QByteArray("\xEF\xBB\xBF") + QStringLiteral("Код;Наименование;Кол-во;Зак;Опт;Розн\n"
                                                                     "1;Сыр;много;;;\n"
                                                                     ";Новый;1;5;6;\n"
                                                                     "7;Кефир;1;5;6;7\n")
                                                          .toUtf8());
    const QByteArray before = readFile(goodsfile::FileName);
    ui.chooseFile(path("bad.csv"));
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(child<QComboBox>(d, "EncodingBox").currentText(), "UTF-8");
        // Pairs of field and column: code 1, name 2, stock 3 and the three prices 4 to 6. Setting
        // them here keeps the test independent of what the titles are recognised as.
        const std::pair<int, int> fields[] = {{0, 1}, {2, 2}, {4, 3}, {7, 4}, {8, 5}, {9, 6}};
        for (const auto& [field, column] : fields)
            child<QComboBox>(d, QStringLiteral("ColumnBox%1").arg(field).toLatin1().constData())
                .setCurrentIndex(column);
        click(d, "ImportButton");
        EXPECT_EQ(refused(d), (QStringList{"2 Кол-во: «много» не целое число",
                                           "3 у нового товара нет цены: нужны Зак, Опт и Розн",
                                           "4 нет товара с кодом «7»"}));
    });
    child<QAction>(main(), "ImportAction").trigger();
    EXPECT_EQ(ui.messages(), QStringList{"Импорт не выполнен: строк, которые нельзя взять, 3. Их причины в "
                                         "списке; исправьте файл и повторите импорт"});
    EXPECT_EQ(readFile(goodsfile::FileName), before);
    // With nothing imported the movement log is not even created, and the count of 2 below still
    // means the one goods of the set-up.
    EXPECT_FALSE(QFile::exists(path(movementlog::FileName)));
    EXPECT_EQ(state->GoodsCount, 2);
}
