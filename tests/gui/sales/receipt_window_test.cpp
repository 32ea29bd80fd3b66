/*
 * Tests the receipt window: total and change, selling, removing lines, and the switching between
 * it and the main window. The lines live in state->Receipt and the chosen one in
 * state->ReceiptRow, counted from 1 with 0 for none. showReceipt puts the lines into the state and
 * then has the main window show them, so the state must be set first. Selling goes on to the goods
 * file and the sales journal, which the tests compare byte for byte with encoded records.
 */
#include "common/grid_view.h"
#include "sales_app_test.h"
#include "support/file_size_limit.h"

#include <QHeaderView>
#include <QStyle>
#include <QtTest/QTest>

namespace {

class ReceiptWindowTest : public SalesAppTest
{
protected:
    // The receipt shown beside the main window, as "Продать по чеку" shows it.
    void showReceipt(std::vector<ReceiptLine> lines)
    {
        state->Receipt = std::move(lines);
        main().BitBtn7Click();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(receiptWindow().isVisible());
    }

    // Grid rows count the header as 0, so grid row 2 is model row 1. A real click is sent to the
    // viewport, since a row that becomes current when the grid takes the focus is not a choice.
    void selectReceiptRow(int gridRow)
    {
        QTableView* grid = &child<QTableView>(receiptWindow(), "StringGrid1");
        const QModelIndex index = grid->model()->index(gridRow - 1, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // The text arrives key by key, so the change is worked out for the text in between too: 50
    // passes through 5.
    void setReceived(const QString& text)
    {
        child<QLineEdit>(receiptWindow(), "Edit1").clear();
        type(child<QLineEdit>(receiptWindow(), "Edit1"), text);
    }
};

TEST_F(ReceiptWindowTest, ShowsTheTotalAndTheChangeForTheAmountReceived)
{
    showReceipt({cheeseLine(), kefirLine()});
    TForm6& w = receiptWindow();
    EXPECT_EQ(child<QLabel>(w, "Label2").text(), "37,5");
    // The amount received starts at the total, 25 + 12,5, so the change starts at 0.
    EXPECT_EQ(child<QLineEdit>(w, "Edit1").text(), "37,5");
    EXPECT_EQ(child<QLabel>(w, "Label5").text(), "0");
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"1", "Сыр", "2", "12,5", "25"},
                                                       {"2", "Кефир", "1", "12,5", "12,5"}}));
    EXPECT_EQ(gridModel<StringGridModel>(w, "StringGrid1").cell(0, 2), "Кол-во");

    setReceived(QStringLiteral("50"));
    EXPECT_EQ(child<QLabel>(w, "Label5").text(), "12,5");
    child<QLineEdit>(w, "Edit1").clear();
    EXPECT_EQ(child<QLabel>(w, "Label5").text(), "0");
    setReceived(QStringLiteral("20"));
    // Too little received shows as a negative change, 20 - 37,5, and not as an error.
    EXPECT_EQ(child<QLabel>(w, "Label5").text(), "-17,5");
    EXPECT_TRUE(ui.errors().isEmpty());

    setReceived(QStringLiteral("ab"));
    // One error for each of the two keys typed; clearing the field gave none, as an empty amount
    // just shows a change of 0.
    EXPECT_EQ(ui.errors(), (QStringList{"«a» не является числом", "«ab» не является числом"}));
    EXPECT_EQ(child<QLabel>(w, "Label5").text(), "0");
}

TEST_F(ReceiptWindowTest, SellingLowersTheStockJournalsTheLinesAndClosesTheWindow)
{
    chooseCategory(QStringLiteral("Молоко"));
    showReceipt({cheeseLine(), kefirLine()});
    // Copies from before the sale. With only Qty changed they give the expected records, so a
    // change in another field would show.
    GoodsItem cheese = state->GoodsTable[1];
    GoodsItem kefir = state->GoodsTable[2];
    const QByteArray ayran = goodsRecord(3);

    click(receiptWindow(), "BitBtn1");

    EXPECT_TRUE(ui.errors().isEmpty());
    cheese.Qty = "8";
    kefir.Qty = "3";
    EXPECT_EQ(goodsRecord(1), goodsfile::encodeRecord(cheese, 4));
    EXPECT_EQ(goodsRecord(2), goodsfile::encodeRecord(kefir, 4));
    EXPECT_EQ(goodsRecord(3), ayran);
    // One record per line, in receipt order: date, category, name, quantity, price, sum, code and
    // purchase price.
    EXPECT_EQ(
        readFile(salesjournal::FileName),
        salesjournal::encodeRecord({"21.12.2024", "Молоко", "Сыр", "2", "12,5", "25", "1", "9"}) +
            salesjournal::encodeRecord({"21.12.2024", "Молоко", "Кефир", "1", "12,5", "12,5", "2", "7"}));
    EXPECT_TRUE(state->Receipt.empty());
    EXPECT_EQ(goodsColumn(2), (QStringList{"2", "3", "8"}));
    EXPECT_FALSE(receiptWindow().isVisible());
}

TEST_F(ReceiptWindowTest, ALineThatCannotBeSoldLeavesTheReceiptOpenAsItWas)
{
    // The first line could be sold, but the second has no quantity. The whole receipt is checked
    // before anything is written, so the first line leaves no trace in the files.
    showReceipt({cheeseLine(), cheeseLine(QString(), QStringLiteral("12,5"))});
    setReceived(QStringLiteral("50"));
    const QByteArray goodsBefore = readFile(goodsfile::FileName);

    click(receiptWindow(), "BitBtn1");

    EXPECT_EQ(ui.errors(), QStringList{"Строка 2 чека: количество «» не является целым числом"});
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
    EXPECT_EQ(state->ReceiptLines(), 2);
    EXPECT_TRUE(receiptWindow().isVisible());
    EXPECT_EQ(child<QLineEdit>(receiptWindow(), "Edit1").text(), "50");
    // 50 - (25 + 12,5): the amount typed before the attempt still stands.
    EXPECT_EQ(child<QLabel>(receiptWindow(), "Label5").text(), "12,5");
}

TEST_F(ReceiptWindowTest, AWriteFailingPartWayShowsOnlyTheLinesLeftToSell)
{
    chooseCategory(QStringLiteral("Молоко"));
    showReceipt({cheeseLine(), kefirLine()});
    {
        // Room for the record of code 1 and one journal record, not for the record of code 2.
        FileSizeLimit limit(200);
        // The limit lasts only for this block, so the checks below run without it.
        click(receiptWindow(), "BitBtn1");
    }

    // The message gives the number the line had in the full receipt; once the sold line is gone it
    // is the first one left.
    EXPECT_EQ(ui.errors(),
              QStringList{"Продажа остановлена на строке 2 чека: Ошибка ввода-вывода: не удалось "
                          "записать файл Base.db. Строки до неё проданы и убраны из чека."});
    EXPECT_TRUE(receiptWindow().isVisible());
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"2", "Кефир", "1", "12,5", "12,5"}}));
    EXPECT_EQ(child<QLabel>(receiptWindow(), "Label2").text(), "12,5");
    EXPECT_EQ(goodsColumn(2), (QStringList{"2", "4", "8"}));
    // Exactly one record: the failed line left neither a whole nor a partial entry.
    EXPECT_EQ(readFile(salesjournal::FileName).size(), salesjournal::RecordSize);
}

TEST_F(ReceiptWindowTest, RemovingTheSecondOfThreeLinesMovesTheThirdUp)
{
    const ReceiptLine ayran{"3", "Айран", "3", "7", "21"};
    showReceipt({cheeseLine(), kefirLine(), ayran});
    selectReceiptRow(2);
    EXPECT_EQ(state->ReceiptRow, 2);
    setReceived(QStringLiteral("100"));

    // The answer has to be set before the click, which asks the question at once.
    ui.answer(false);
    click(receiptWindow(), "BitBtn3");
    EXPECT_EQ(state->ReceiptLines(), 3);
    EXPECT_EQ(child<QLineEdit>(receiptWindow(), "Edit1").text(), "100");

    ui.answer(true);
    click(receiptWindow(), "BitBtn3");
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              (QStringList{"Вы действительно хотите удалить данную запись?",
                           "Вы действительно хотите удалить данную запись?"}));
    EXPECT_EQ(state->Receipt, (std::vector<ReceiptLine>{cheeseLine(), ayran}));
    EXPECT_EQ(receiptRows(),
              (std::vector<QStringList>{{"1", "Сыр", "2", "12,5", "25"}, {"3", "Айран", "3", "7", "21"}}));
    EXPECT_EQ(child<QLabel>(receiptWindow(), "Label2").text(), "46");
    // Removing a line puts the received amount back to the new total, 25 + 21 = 46, so the 100
    // typed earlier is gone and the change is 0.
    EXPECT_EQ(child<QLineEdit>(receiptWindow(), "Edit1").text(), "46");
    EXPECT_EQ(child<QLabel>(receiptWindow(), "Label5").text(), "0");
    // The row number stays, now naming the line that moved into its place.
    EXPECT_EQ(state->ReceiptRow, 2);
}

// The parameter is the value of state->ReceiptRow. For a receipt of two lines, 0 means none
// chosen, 3 is past the end and -1 is below the range.
class ReceiptRowTest : public ReceiptWindowTest, public testing::WithParamInterface<int>
{
};

TEST_P(ReceiptRowTest, RemovingWithoutALineChosenDoesNothing)
{
    showReceipt({cheeseLine(), kefirLine()});
    state->ReceiptRow = GetParam();

    click(receiptWindow(), "BitBtn3");

    EXPECT_EQ(state->ReceiptLines(), 2);
    EXPECT_TRUE(ui.texts(FakeInteraction::Confirm).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ReceiptRowTest, testing::Values(0, 3, -1));

// The grid takes the focus when the window is shown and activated, and the view then makes a row current:
// that is no choice of the user.
TEST_F(ReceiptWindowTest, AnEmptyReceiptShowsOnlyTheHeaderRow)
{
    // The model's rowCount() leaves out the header, so no lines means 0 while cell(0, 0) still
    // holds a caption.
    EXPECT_EQ(child<QTableView>(receiptWindow(), "StringGrid1").model()->rowCount(), 0) << "at start-up";
    showReceipt({cheeseLine()});
    EXPECT_EQ(child<QTableView>(receiptWindow(), "StringGrid1").model()->rowCount(), 1);
    selectReceiptRow(1);
    ui.answer(true);
    click(receiptWindow(), "BitBtn3");
    EXPECT_EQ(receiptRows(), std::vector<QStringList>{});
    EXPECT_EQ(child<QTableView>(receiptWindow(), "StringGrid1").model()->rowCount(), 0);
    EXPECT_EQ(gridModel<StringGridModel>(receiptWindow(), "StringGrid1").cell(0, 0), "Код");
    EXPECT_EQ(child<QLabel>(receiptWindow(), "Label2").text(), "0");
}

TEST_F(ReceiptWindowTest, TheGridTakingTheFocusChoosesNoLine)
{
    showReceipt({cheeseLine(), kefirLine()});
    receiptWindow().activateWindow();
    // A widget has the focus only in an active window, so the test waits for that before giving it
    // to the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&receiptWindow()));
    child<QTableView>(receiptWindow(), "StringGrid1").setFocus();
    ASSERT_TRUE(child<QTableView>(receiptWindow(), "StringGrid1").hasFocus());

    click(receiptWindow(), "BitBtn3");

    EXPECT_EQ(state->ReceiptRow, 0);
    EXPECT_EQ(state->ReceiptLines(), 2);
    EXPECT_TRUE(ui.texts(FakeInteraction::Confirm).isEmpty());

    // A key move of the user does choose.
    QTest::keyClick(&child<QTableView>(receiptWindow(), "StringGrid1"), Qt::Key_Down);
    // Down leads to row 2, not 1: the view had already made row 1 current on taking the focus,
    // though nothing was chosen.
    EXPECT_EQ(state->ReceiptRow, 2);
}

TEST_F(ReceiptWindowTest, MoreKeepsTheLinesAndSellByReceiptShowsThemAgainBesideTheMainWindow)
{
    showReceipt({cheeseLine(), kefirLine()});

    click(receiptWindow(), "BitBtn2");
    EXPECT_FALSE(receiptWindow().isVisible());
    // The main window's button shows while the receipt waits hidden, and goes away again once its
    // window is open.
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn7").isVisible());
    EXPECT_EQ(state->ReceiptLines(), 2);

    click(main(), "BitBtn7");
    EXPECT_TRUE(receiptWindow().isVisible());
    EXPECT_FALSE(receiptWindow().isModal());
    EXPECT_FALSE(child<QPushButton>(main(), "BitBtn7").isVisible());
    EXPECT_EQ(receiptRows().size(), 2u);
    EXPECT_EQ(child<QLabel>(receiptWindow(), "Label2").text(), "37,5");
}

TEST_F(ReceiptWindowTest, CancelDiscardsTheReceiptOnlyOnYes)
{
    showReceipt({cheeseLine(), kefirLine()});
    // Opening the receipt hides this button; it is shown again by hand so that cancelling can be
    // seen to hide it.
    child<QPushButton>(main(), "BitBtn7").show();

    ui.answer(false);
    click(receiptWindow(), "Button1");
    EXPECT_EQ(state->ReceiptLines(), 2);
    EXPECT_TRUE(receiptWindow().isVisible());
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn7").isVisible());

    ui.answer(true);
    click(receiptWindow(), "Button1");
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              (QStringList{"Вы действительно хотите удалить данный чек?",
                           "Вы действительно хотите удалить данный чек?"}));
    EXPECT_EQ(state->ReceiptLines(), 0);
    EXPECT_FALSE(receiptWindow().isVisible());
    EXPECT_FALSE(child<QPushButton>(main(), "BitBtn7").isVisible());
}

TEST_F(ReceiptWindowTest, ButtonsFocusOrderAndHints)
{
    TForm6& w = receiptWindow();
    EXPECT_EQ(w.windowTitle(), "Чек");
    EXPECT_EQ(child<QPushButton>(w, "BitBtn3").toolTip(), "Удалить выбранную позицию");
    EXPECT_EQ(child<QPushButton>(w, "Button1").toolTip(), "Удалить весь чек");
    QWidget* expected[] = {&child<QTableView>(w, "StringGrid1"), &child<QLineEdit>(w, "Edit1"),
                           &child<QPushButton>(w, "BitBtn1"),    &child<QPushButton>(w, "BitBtn2"),
                           &child<QPushButton>(w, "Button1"),    &child<QPushButton>(w, "BitBtn3")};
    // Neighbours are compared in pairs, so six widgets give five steps; where the focus goes after
    // the last one is left open.
    for (size_t i = 0; i + 1 < std::size(expected); ++i)
        EXPECT_EQ(nextTabStop(*expected[i]), expected[i + 1]) << i;
    // The quantity header shows whole; the name column gives up what the quantity column takes beyond 35.
    const QHeaderView& header = *child<QTableView>(w, "StringGrid1").horizontalHeader();
    // Measured from the header's own font and margins, since the width of the text depends on
    // them.
    const int qtyNeeds = header.fontMetrics().horizontalAdvance(QStringLiteral("Кол-во")) +
                         2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int qty = child<QTableView>(w, "StringGrid1").columnWidth(2);
    EXPECT_GE(qty, std::max(35, qtyNeeds));
    // The widths add up to 502 whatever the font: with a quantity column of 50 the name column
    // gets 288 - 15 = 273.
    const int widths[] = {46, 288 - (qty - 35), qty, 69, 64};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(child<QTableView>(w, "StringGrid1").columnWidth(c), widths[c]);
}

} // namespace
