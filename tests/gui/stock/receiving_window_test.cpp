/*
 * Drives the goods receiving window through its widgets, on a shop of three dairy goods from two
 * suppliers. The fixture writes the goods before the program starts, and its helpers reach fields
 * and the grid by object name. Steps inside a dialog are handed to ui.whileModal before the action
 * or button that opens it. Effects are then checked from outside, in the main list and in the
 * stock report's totals taken before and after posting.
 */
#include "common/string_grid.h"
#include "stock/receiving_window.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

namespace {

// The selling price is fixed at 20, so the retail total follows from the pieces: 10 + 4 + 0 make
// 280.
GoodsItem supplied(const char* name, const char* qty, const char* purchase, const char* supplier,
                   const char* minStock = "")
{
    GoodsItem g = goods("Молоко", name, qty, "20", "15", purchase);
    g.Supplier = supplier;
    g.MinStock = minStock;
    return g;
}

class ReceivingWindowTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}});
        // Codes follow this order: cheese 1, bread 2, milk 3. Cheese is below its minimum by 12 -
        // 10 = 2 and milk by 6 - 0 = 6, both from one supplier; the reorder test expects these
        // quantities.
        writeGoods({supplied("Сыр", "10", "9", "Ромашка", "12"), supplied("Хлеб", "4", "5", "Хлебзавод"),
                    supplied("Молоко", "0", "30", "Ромашка", "6")});
        start();
    }
    ReceivingWindow& window() const { return windows->receiving(); }
    QStringList column(int c) const
    {
        const auto& model = gridModel<StringGridModel>(window(), "LinesGrid");
        QStringList out;
        // Row 0 holds the headings. A document without lines still has one blank row, which comes
        // back as a single empty string.
        for (int r = 1; r < model.gridRowCount(); ++r)
            out << model.cell(r, c);
        return out;
    }
    // With no price given, the line takes the purchase price of the goods.
    void addLine(const QString& goodsText, const QString& qty, const QString& price = {})
    {
        type(child<QLineEdit>(window(), "GoodsEdit"), goodsText);
        type(child<QLineEdit>(window(), "QtyEdit"), qty);
        type(child<QLineEdit>(window(), "PriceEdit"), price);
        click(window(), "AddButton");
    }
    // The stock report's totals at purchase and retail prices.
    QStringList stockTotals()
    {
        QStringList totals;
        ui.whileModal([&](QDialog& d) {
            totals << child<QLabel>(d, "Label1").text().trimmed()
                   << child<QLabel>(d, "Label2").text().trimmed();
        });
        child<QAction>(main(), "N6").trigger();
        return totals;
    }
};

} // namespace

TEST_F(ReceivingWindowTest, TheMainMenuHasReceivingAndReturnPastExitAndASeparator)
{
    // Other groups of entries may follow, each after a separator of its own.
    const QList<QAction*> entries = main().menuBar()->actions().value(1)->menu()->actions();
    // Past "Выход" and a separator, among the entries added beside the specified ones, side by side.
    qsizetype exit = 0;
    // A missing entry leaves the index at entries.size(), so the ASSERT_LT below ends the test
    // before anything is read past the end.
    while (exit < entries.size() && entries[exit]->text() != QStringLiteral("Выход"))
        ++exit;
    ASSERT_LT(exit + 1, entries.size());
    EXPECT_TRUE(entries[exit + 1]->isSeparator());
    qsizetype receiving = exit + 2;
    while (receiving < entries.size() && entries[receiving]->text() != QStringLiteral("Приход товара"))
        ++receiving;
    ASSERT_LT(receiving + 1, entries.size());
    EXPECT_EQ(entries[receiving + 1]->text(), QStringLiteral("Возврат"));
}

TEST_F(ReceivingWindowTest, PostsThreeGoodsAndReopensThePostedDocument)
{
    chooseCategory(QStringLiteral("Молоко"));
    const QStringList stockBefore = stockTotals();
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Приход товара"));
        EXPECT_EQ(child<QLabel>(d, "NumberValue").text(), "1");
        auto& suppliers = child<QComboBox>(d, "SupplierBox");
        // An ASSERT in a handler leaves the handler alone, and the test body goes on after the
        // trigger. A supplier shared by two goods is listed once.
        ASSERT_EQ(suppliers.count(), 2);
        EXPECT_EQ(suppliers.itemText(0), "Ромашка");
        suppliers.setCurrentText("Ромашка");
        type(child<QLineEdit>(d, "SupplierDocEdit"), "Н-17");
        // Goods are given by code, by name in another letter case and by a part of the name. The
        // amounts are 5 × 9,5 = 47,5, then 3 × 5 = 15 with no price typed, then 12 × 28 = 336,
        // together 398,5.
        addLine("1", "5", "9,5");
        addLine("хлеб", "3");
        addLine("мол", "12", "28");
        addLine("нет такого", "1");
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Товар «нет такого» не найден")});
        EXPECT_EQ(column(1), (QStringList{"Сыр", "Хлеб", "Молоко"}));
        EXPECT_EQ(column(4), (QStringList{"47,5", "15", "336"}));
        EXPECT_EQ(child<QLabel>(d, "TotalValue").text(), QStringLiteral("398,5 грн."));
        click(d, "PostButton");
        EXPECT_EQ(ui.messages().last(), QStringLiteral("Документ прихода № 1 проведён"));
        EXPECT_FALSE(child<QPushButton>(d, "PostButton").isEnabled());
        click(d, "NewButton");
        EXPECT_EQ(child<QLabel>(d, "NumberValue").text(), "2");
        EXPECT_EQ(column(1), QStringList{""});
        click(d, "OpenButton");
        EXPECT_EQ(child<QLabel>(d, "NumberValue").text(), "1");
        EXPECT_EQ(child<QLineEdit>(d, "SupplierDocEdit").text(), "Н-17");
        EXPECT_EQ(column(2), (QStringList{"5", "3", "12"}));
        // The receiving note prints through the grid's own printing.
        ui.printToPdf(dir.filePath("note.pdf"));
        click(d, "PrintButton");
    });
    child<QAction>(main(), "ReceivingAction").trigger();
    ui.verifyAllUsed();
    EXPECT_TRUE(QFile::exists(path("note.pdf")));

    // The main list is in order of name: milk 0 + 12, cheese 10 + 5, bread 4 + 3.
    EXPECT_EQ(goodsColumn(2), (QStringList{"12", "15", "7"}));
    // The stock's value at purchase prices went up by the document's total, at the prices it set.
    const QStringList stockAfter = stockTotals();
    EXPECT_NE(stockAfter, stockBefore);
    // Before: 10 × 9 + 4 × 5 = 110 and 14 × 20 = 280. After: 15 × 9,5 + 7 × 5 + 12 × 28 = 513,5
    // and 34 × 20 = 680. The purchase value rises by 5 more than the document's 398,5, because the
    // 10 cheeses already in stock are now valued at 9,5 and not 9.
    EXPECT_EQ(stockBefore, (QStringList{"110.00 грн.", "280.00 грн."}));
    EXPECT_EQ(stockAfter, (QStringList{"513.50 грн.", "680.00 грн."}));
}

TEST_F(ReceivingWindowTest, TheReorderListStartsADocumentForTheSupplierOfTheChosenRow)
{
    chooseCategory(QStringLiteral("Молоко"));
    ui.whileModal([&](QDialog& reorder) {
        auto& grid = child<QTableView>(reorder, "StringGrid1");
        const QModelIndex first = grid.model()->index(0, 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(first).center());
        // The receiving window opens on top of the reorder list, so its handler is queued inside
        // the first one, ahead of the click on ReceiveButton.
        ui.whileModal([&](QDialog& d) {
            EXPECT_EQ(&d, &window());
            EXPECT_EQ(child<QComboBox>(d, "SupplierBox").currentText(), "Ромашка");
            EXPECT_EQ(column(1), (QStringList{"Молоко", "Сыр"}));
            EXPECT_EQ(column(2), (QStringList{"6", "2"}));
        });
        click(reorder, "ReceiveButton");
    });
    child<QAction>(main(), "N19").trigger();
    EXPECT_EQ(ui.messages(), QStringList{});
    ui.verifyAllUsed();
}

TEST_F(ReceivingWindowTest, ATypedDocumentGoesOnlyWhenTheUserAgrees)
{
    ui.whileModal([&](QDialog& d) {
        addLine("1", "5");
        // The answer is queued before the click that asks. A refusal keeps the typed line, and
        // agreement leaves the blank row.
        ui.answer(false);
        click(d, "NewButton");
        EXPECT_EQ(column(1), QStringList{"Сыр"});
        ui.answer(true);
        click(d, "NewButton");
        EXPECT_EQ(column(1), QStringList{""});
    });
    child<QAction>(main(), "ReceivingAction").trigger();
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              QStringList(2, QStringLiteral("Начатый документ прихода будет удалён. Продолжить?")));
    ui.verifyAllUsed();
}
