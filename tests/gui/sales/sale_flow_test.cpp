/*
 * Drives whole sales through the windows, from the goods list through the quantity dialog to the
 * receipt, then checks the goods file, the sales journal and the shared state. The sell helper
 * sets up what will happen in both dialogs and then presses the sale button, so its callbacks run
 * inside that click and the checks after it see the outcome. Receipt lines collect in
 * state->Receipt between calls, and the tests differ mainly in the button that ends each receipt.
 */
#include "common/grid_view.h"
#include "sales_app_test.h"

namespace {

class SaleFlowTest : public SalesAppTest
{
protected:
    // "Продать" on a row of the list, the quantity, "Ок", then the action in the receipt.
    void sell(int gridRow, const QString& qty, const std::function<void()>& inReceipt)
    {
        clickRow(gridRow);
        // Both handlers must be in place before the click, which returns only when the dialogs
        // have closed. The first serves the quantity dialog, the second the receipt. The receipt
        // must not be open already, because then it is not shown modally and the second handler is
        // not used.
        ui.whileModal([qty](QDialog& d) {
            child<QLineEdit>(d, "Edit1").setText(qty);
            click(d, "BitBtn1");
        });
        ui.whileModal([inReceipt](QDialog&) { inReceipt(); });
        click(main(), "BitBtn3");
    }
};

TEST_F(SaleFlowTest, ATypicalSaleFromTheMainWindowToTheFiles)
{
    const QByteArray before = readFile(goodsfile::FileName);
    chooseCategory(QStringLiteral("Молоко"));
    ASSERT_EQ(goodsColumn(1), (QStringList{"Айран", "Кефир", "Сыр"}));

    sell(CheeseRow, "2", [&] {
        EXPECT_EQ(child<QLabel>(receiptWindow(), "Label2").text(), "25");
        child<QLineEdit>(receiptWindow(), "Edit1").clear();
        type(child<QLineEdit>(receiptWindow(), "Edit1"), "30");
        // The change: 30 paid less the total of 2 x 12,5 = 25 leaves 5.
        EXPECT_EQ(child<QLabel>(receiptWindow(), "Label5").text(), "5");
        click(receiptWindow(), "BitBtn1");
    });

    EXPECT_TRUE(ui.errors().isEmpty());
    EXPECT_EQ(ui.texts(FakeInteraction::Modal), (QStringList{"Подготовка к продаже", "Чек"}));
    GoodsItem cheese = goodsfile::decodeRecord(before.constData());
    cheese.Qty = "8";
    // Only the first record, the cheese with code 1, may differ: its stock goes from 10 to 10 - 2
    // = 8. The rest must match byte for byte.
    EXPECT_EQ(readFile(goodsfile::FileName),
              goodsfile::encodeRecord(cheese, 4) + before.mid(goodsfile::RecordSize));
    const QByteArray journal = readFile(salesjournal::FileName);
    EXPECT_EQ(journal.size(), 97);
    EXPECT_EQ(journal,
              salesjournal::encodeRecord({"21.12.2024", "Молоко", "Сыр", "2", "12,5", "25", "1", "9"}));
    // The list on the screen follows the file without choosing the category again.
    EXPECT_EQ(goodsColumn(2), (QStringList{"2", "4", "8"}));
    EXPECT_FALSE(receiptWindow().isVisible());
    EXPECT_FALSE(preparation().isVisible());
    EXPECT_TRUE(state->Receipt.empty());
}

TEST_F(SaleFlowTest, ACommitAfterMoreLeavesSellByReceiptShown)
{
    chooseCategory(QStringLiteral("Молоко"));
    // BitBtn2 leaves the receipt with its lines kept and makes BitBtn7 of the main window visible.
    sell(CheeseRow, "1", [&] { click(receiptWindow(), "BitBtn2"); });
    ASSERT_TRUE(child<QPushButton>(main(), "BitBtn7").isVisible());

    sell(KefirRow, "1", [&] {
        EXPECT_EQ(receiptRows().size(), 2u);
        click(receiptWindow(), "BitBtn1");
    });
    // One commit writes a journal record of 97 bytes for each of the two lines.
    EXPECT_EQ(readFile(salesjournal::FileName).size(), 2 * 97);
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn7").isVisible());

    // This opening is not modal, so the click returns with the receipt still visible. The sold
    // lines are gone and the total is 0.
    click(main(), "BitBtn7");
    EXPECT_TRUE(receiptWindow().isVisible());
    EXPECT_EQ(receiptRows(), std::vector<QStringList>{});
    EXPECT_EQ(child<QTableView>(receiptWindow(), "StringGrid1").model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(receiptWindow(), "Label2").text(), "0");
}

TEST_F(SaleFlowTest, AfterCancelTheNextLineStartsANewReceipt)
{
    chooseCategory(QStringLiteral("Молоко"));
    sell(CheeseRow, "1", [&] { click(receiptWindow(), "BitBtn2"); });
    sell(KefirRow, "1", [&] {
        // The answer is prepared first because cancelling asks for confirmation during the click.
        ui.answer(true);
        click(receiptWindow(), "Button1");
    });
    EXPECT_TRUE(state->Receipt.empty());
    EXPECT_FALSE(child<QPushButton>(main(), "BitBtn7").isVisible());

    sell(AyranRow, "3", [&] {
        // A single row shows that both cancelled lines are gone. It starts with the goods code, 3,
        // and sums 3 x 7 = 21.
        EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"3", "Айран", "3", "7", "21"}}));
        click(receiptWindow(), "BitBtn2");
    });
}

TEST_F(SaleFlowTest, ClosingTheReceiptKeepsItsLinesForTheNextLine)
{
    chooseCategory(QStringLiteral("Молоко"));
    sell(CheeseRow, "1", [&] { receiptWindow().close(); });
    // Unlike BitBtn2, closing the window does not bring up BitBtn7, yet the line stays in the
    // state.
    EXPECT_FALSE(child<QPushButton>(main(), "BitBtn7").isVisible());
    sell(KefirRow, "1", [&] {
        EXPECT_EQ(receiptRows().size(), 2u);
        receiptWindow().close();
    });
    EXPECT_EQ(state->ReceiptLines(), 2);
}

TEST_F(SaleFlowTest, SellByReceiptClosesAPreparationLeftOpen)
{
    chooseCategory(QStringLiteral("Молоко"));
    sell(CheeseRow, "1", [&] { click(receiptWindow(), "BitBtn2"); });
    // Shown directly, without the modal run, to stand for a dialog left open.
    preparation().show();
    click(main(), "BitBtn7");
    EXPECT_TRUE(receiptWindow().isVisible());
    EXPECT_FALSE(preparation().isVisible());
    EXPECT_FALSE(child<QPushButton>(main(), "BitBtn7").isVisible());
}

} // namespace

TEST_F(SaleFlowTest, TheSaleIsDatedByTheClockEvenBeforeTheClockLabelShowsTheNewDay)
{
    chooseCategory(QStringLiteral("Молоко"));
    // Midnight has passed, and the one-second tick that shows it has not come yet.
    clock.set(QDateTime(QDate(2024, 12, 22), QTime(0, 0, 0)));
    sell(CheeseRow, "1", [&] { click(receiptWindow(), "BitBtn1"); });
    // The label still has the old day while the journal record below gets the new one, so the date
    // cannot come from the label.
    EXPECT_EQ(child<QLabel>(main(), "Label5").text(), "21.12.2024");
    EXPECT_EQ(readFile(salesjournal::FileName),
              salesjournal::encodeRecord({"22.12.2024", "Молоко", "Сыр", "1", "12,5", "12,5", "1", "9"}));
}
