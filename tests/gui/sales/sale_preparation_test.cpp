/*
 * Checks the dialog that prepares one receipt line: how quantity and price type give the sum,
 * which input is refused, and what its two buttons do to the receipt. The tests open it through
 * prepare, which presses the main window's sale button and runs their checks while the dialog is
 * up. They compare the labels with the unit price, line sum and goods code in the shared state. An
 * optional second callback runs while the receipt that follows is shown modally.
 */
#include "sales_app_test.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest/QTest>

namespace {

class SalePreparationTest : public SalesAppTest
{
protected:
    void SetUp() override
    {
        // The base class writes the shop's files and starts the program, so it has to run before a
        // category can be chosen. The row constants are valid only with this category selected.
        SalesAppTest::SetUp();
        chooseCategory(QStringLiteral("Молоко"));
    }

    // Opens the dialog for a row of the goods list and runs the action while it is open; a receipt
    // that the action shows modally runs the second one.
    void prepare(int gridRow, const std::function<void(TForm5&)>& action,
                 const std::function<void()>& whileReceipt = {})
    {
        clickRow(gridRow);
        ui.whileModal([&, action](QDialog&) { action(preparation()); });
        // The second handler is set up only on request, so a test that cancels, or that already
        // has the receipt open, leaves none waiting for a dialog that never comes.
        if (whileReceipt)
            ui.whileModal([whileReceipt](QDialog&) { whileReceipt(); });
        click(main(), "BitBtn3");
    }

    static void choosePriceItem(TForm5& d, int item)
    {
        child<QComboBox>(d, "ComboBox1").setCurrentIndex(item);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to reach the code that reacts to it.
        emit child<QComboBox>(d, "ComboBox1").activated(item);
    }
};

// A quantity as typed and the text expected in the sum label, both in UTF-8.
struct QuantityCase
{
    const char* qty;
    const char* sum;
};

TEST_F(SalePreparationTest, OpensWithQuantityOneAndTheRetailPriceAndSumsEachQuantity)
{
    // All at the retail price of 12,5: 3 gives 37,5, and zero and negative quantities are summed
    // too, -2 giving -25. Each value differs from the one before it, so every setText causes a
    // recalculation.
    const QuantityCase cases[] = {{"3", "37,5 грн"}, {"0", "0 грн"}, {"-2", "-25 грн"}, {"1", "12,5 грн"}};
    prepare(CheeseRow, [&](TForm5& d) {
        EXPECT_EQ(d.windowTitle(), "Подготовка к продаже");
        EXPECT_EQ(child<QLabel>(d, "Label7").text(), "Сыр");
        EXPECT_EQ(child<QLabel>(d, "Label9").text(), "10");
        EXPECT_EQ(child<QLineEdit>(d, "Edit1").text(), "1");
        EXPECT_EQ(child<QComboBox>(d, "ComboBox1").currentText(), "Розничной");
        EXPECT_FALSE(child<QLineEdit>(d, "Edit2").isVisible());
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "12,5 грн");
        EXPECT_EQ(state->UnitPrice, 12.5);
        for (const QuantityCase& c : cases) {
            child<QLineEdit>(d, "Edit1").setText(QString::fromUtf8(c.qty));
            EXPECT_EQ(child<QLabel>(d, "Label10").text(), QString::fromUtf8(c.sum)) << c.qty;
        }
        click(d, "BitBtn2");
    });
    // Opening the dialog has already set the goods code, and cancelling does not take it back.
    // Only the receipt stays untouched.
    EXPECT_EQ(state->SelectedCode, 1);
    EXPECT_TRUE(state->Receipt.empty());
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(SalePreparationTest, FollowsTheMainPriceTypeAndRecomputesForAnotherOne)
{
    // The price type is set in the main window before the dialog opens, since the dialog starts
    // with the type chosen there.
    child<QComboBox>(main(), "ComboBox1").setCurrentIndex(WholesalePriceType);
    prepare(KefirRow, [&](TForm5& d) {
        EXPECT_EQ(child<QComboBox>(d, "ComboBox1").currentText(), "Оптовой");
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "11,5 грн");
        child<QLineEdit>(d, "Edit1").setText("2");
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "23 грн");
        // Cleared on purpose: the check below then proves that choosing a price type sets the
        // goods code again, here to 2 for Кефир. The sum becomes 2 x 7 = 14.
        state->SelectedCode = 0;
        choosePriceItem(d, TForm5::Purchase);
        EXPECT_EQ(state->SelectedCode, 2);
        EXPECT_EQ(state->UnitPrice, 7);
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "14 грн");
        click(d, "BitBtn2");
    });
}

TEST_F(SalePreparationTest, AnotherPriceIsTypedInTheFreePriceEdit)
{
    prepare(CheeseRow, [&](TForm5& d) {
        child<QLineEdit>(d, "Edit1").setText("3");
        choosePriceItem(d, TForm5::Other);
        EXPECT_TRUE(child<QLineEdit>(d, "Edit2").isVisible());
        EXPECT_EQ(d.focusWidget(), &child<QLineEdit>(d, "Edit2"));
        EXPECT_EQ(child<QLineEdit>(d, "Edit2").text(), "");
        // The edit is still empty, so the sum stays at 3 x 12,5 until a price is typed.
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "37,5 грн");

        type(child<QLineEdit>(d, "Edit2"), "10");
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "30 грн");
        // A full stop becomes a comma, a letter is dropped, and so is anything pasted but the price signs.
        child<QLineEdit>(d, "Edit2").clear();
        type(child<QLineEdit>(d, "Edit2"), "2x.5");
        // The letter is dropped and the full stop turns into a comma, leaving 2,5 and a sum of 3 x
        // 2,5 = 7,5.
        EXPECT_EQ(child<QLineEdit>(d, "Edit2").text(), "2,5");
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "7,5 грн");
        QGuiApplication::clipboard()->setText("0 руб.");
        QTest::keyClick(&child<QLineEdit>(d, "Edit2"), Qt::Key_V, Qt::ControlModifier);
        // Of the pasted text the digit 0 and the final full stop, turned into a comma, are kept.
        // Appended to 2,5 they give 2,50, with a comma at the end: the filter looks at single
        // characters, not at the whole number.
        EXPECT_EQ(child<QLineEdit>(d, "Edit2").text(), "2,50,");

        child<QLineEdit>(d, "Edit2").clear();
        type(child<QLineEdit>(d, "Edit2"), "4");
        choosePriceItem(d, TForm5::Retail);
        EXPECT_FALSE(child<QLineEdit>(d, "Edit2").isVisible());
        EXPECT_EQ(state->UnitPrice, 12.5);
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "37,5 грн");

        // The free price keeps its text, but counts only once it is changed.
        choosePriceItem(d, TForm5::Other);
        EXPECT_EQ(child<QLineEdit>(d, "Edit2").text(), "4");
        EXPECT_EQ(state->UnitPrice, 12.5);
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "37,5 грн");
        click(d, "BitBtn2");
    });
    // This also covers the moments when the price edit was empty or held 2,50 with its extra
    // comma: neither brings up a message.
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(SalePreparationTest, FocusOrder)
{
    prepare(CheeseRow, [&](TForm5& d) {
        // Without this choice Edit2 is hidden, and nextTabStop passes over hidden widgets.
        choosePriceItem(d, TForm5::Other);
        QWidget* expected[] = {&child<QLineEdit>(d, "Edit1"), &child<QComboBox>(d, "ComboBox1"),
                               &child<QLineEdit>(d, "Edit2"), &child<QPushButton>(d, "BitBtn1"),
                               &child<QPushButton>(d, "BitBtn2")};
        // Compares neighbours only, so where Tab goes from the last button is not checked.
        for (size_t i = 0; i + 1 < std::size(expected); ++i)
            EXPECT_EQ(nextTabStop(*expected[i]), expected[i + 1]) << i;
        click(d, "BitBtn2");
    });
}

TEST_F(SalePreparationTest, AQuantityThatIsNoWholeNumberIsReportedAndTheSumKept)
{
    prepare(CheeseRow, [&](TForm5& d) {
        child<QLineEdit>(d, "Edit1").setText("3");
        child<QLineEdit>(d, "Edit1").setText("3x");
        EXPECT_EQ(ui.errors(), QStringList{"«3x» не является целым числом"});
        // The sum still belongs to the last valid quantity: 3 x 12,5 = 37,5.
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "37,5 грн");
        EXPECT_EQ(state->LineSum, 37.5);
        child<QLineEdit>(d, "Edit1").clear();
        // The list still has its one entry: an emptied edit is not reported, unlike 3x, and it
        // also leaves the sum alone.
        EXPECT_EQ(ui.errors(), QStringList{"«3x» не является целым числом"});
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "37,5 грн");
        click(d, "BitBtn2");
    });
}

TEST_F(SalePreparationTest, APriceTypeWithoutANumberIsReportedAndThePriceKept)
{
    prepare(AyranRow, [&](TForm5& d) {
        // Айран has no wholesale price in the test shop, so the conversion fails and the retail
        // price of 7 for one piece stays in force.
        choosePriceItem(d, TForm5::Wholesale);
        EXPECT_EQ(ui.errors(), QStringList{"«» не является числом"});
        EXPECT_EQ(state->UnitPrice, 7);
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), "7 грн");
        click(d, "BitBtn2");
    });
}

TEST_F(SalePreparationTest, DoesNotOpenWhenTheMainPriceIsNoNumber)
{
    child<QComboBox>(main(), "ComboBox1").setCurrentIndex(WholesalePriceType);
    clickRow(AyranRow);
    // No modal handler is set up here, because the price is checked before the dialog would be
    // shown.
    click(main(), "BitBtn3");
    EXPECT_EQ(ui.errors(), QStringList{"«» не является числом"});
    EXPECT_TRUE(ui.texts(FakeInteraction::Modal).isEmpty());
}

TEST_F(SalePreparationTest, DoesNotOpenForARowWithoutGoods)
{
    chooseCategory(QStringLiteral("Пусто"));
    clickRow(1);
    click(main(), "BitBtn3");
    // The row of an empty category has no goods code, and it is the code, a whole number, that
    // fails to convert.
    EXPECT_EQ(ui.errors(), QStringList{"«» не является целым числом"});
    EXPECT_TRUE(ui.texts(FakeInteraction::Modal).isEmpty());
}

TEST_F(SalePreparationTest, CancelAddsNothingAndTheNextOpeningStartsAtOne)
{
    prepare(CheeseRow, [&](TForm5& d) {
        child<QLineEdit>(d, "Edit1").setText("7");
        click(d, "BitBtn2");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(state->Receipt.empty());
    prepare(CheeseRow, [&](TForm5& d) {
        // The 7 typed before cancelling is forgotten, although the same dialog object is used
        // again.
        EXPECT_EQ(child<QLineEdit>(d, "Edit1").text(), "1");
        click(d, "BitBtn2");
    });
}

TEST_F(SalePreparationTest, OkAddsTheLineAndShowsTheReceiptModallyUntilItCloses)
{
    prepare(
        CheeseRow,
        [&](TForm5& d) {
            child<QLineEdit>(d, "Edit1").setText("5");
            click(d, "BitBtn1");
            // The click returns only after the receipt has closed, so this check runs after the
            // second callback, in which the dialog is still visible.
            EXPECT_FALSE(d.isVisible());
        },
        [&] {
            EXPECT_TRUE(receiptWindow().isVisible());
            // The preparation dialog waits behind the receipt.
            EXPECT_TRUE(preparation().isVisible());
            // The sum is 5 x 12,5 = 62,5, and with one line it is also the receipt's total.
            EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"1", "Сыр", "5", "12,5", "62,5"}}));
            EXPECT_EQ(child<QLabel>(receiptWindow(), "Label2").text(), "62,5");
            click(receiptWindow(), "BitBtn2");
        });
    EXPECT_EQ(ui.texts(FakeInteraction::Modal), (QStringList{"Подготовка к продаже", "Чек"}));
    // Nothing is written before the receipt is sold.
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
    EXPECT_EQ(state->GoodsTable[1].Qty, "10");
}

TEST_F(SalePreparationTest, AnEmptyQuantityIsAddedAsTypedAndStopsTheSale)
{
    prepare(
        CheeseRow,
        [&](TForm5& d) {
            child<QLineEdit>(d, "Edit1").setText("3");
            child<QLineEdit>(d, "Edit1").clear();
            click(d, "BitBtn1");
        },
        [&] {
            // Clearing the edit kept the sum of the earlier 3, so the line is added with an empty
            // quantity beside 37,5.
            EXPECT_EQ(state->Receipt, std::vector<ReceiptLine>{cheeseLine("", "37,5")});
            click(receiptWindow(), "BitBtn1");
            // Quantities are checked only when the receipt is sold. The message names the line by
            // its number, counted from 1, and the receipt stays open.
            EXPECT_EQ(ui.errors(), QStringList{"Строка 1 чека: количество «» не является целым числом"});
            EXPECT_TRUE(receiptWindow().isVisible());
        });
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
}

TEST_F(SalePreparationTest, OkBesideAnOpenReceiptAddsTheLineThereAndCloses)
{
    state->Receipt = {kefirLine()};
    // Opens the receipt without a modal run, with the line just put into the state. The Ok below
    // then finds it visible and does not show it again, so only one modal title is recorded.
    main().BitBtn7Click();
    prepare(CheeseRow, [&](TForm5& d) {
        child<QLineEdit>(d, "Edit1").setText("2");
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(ui.texts(FakeInteraction::Modal), QStringList{"Подготовка к продаже"});
    EXPECT_TRUE(receiptWindow().isVisible());
    // The new line goes after the existing one, and the total becomes 12,5 + 25 = 37,5.
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"2", "Кефир", "1", "12,5", "12,5"},
                                                       {"1", "Сыр", "2", "12,5", "25"}}));
    EXPECT_EQ(child<QLabel>(receiptWindow(), "Label2").text(), "37,5");
}

TEST_F(SalePreparationTest, TheSameItemTwiceGivesTwoLinesAndTheStockShownIgnoresThem)
{
    for (const char* qty : {"2", "3"}) {
        prepare(
            CheeseRow,
            [&](TForm5& d) {
                // Still 10 on the second pass, although the receipt already holds 2 pieces: stock
                // goes down only when the receipt is sold.
                EXPECT_EQ(child<QLabel>(d, "Label9").text(), "10");
                child<QLineEdit>(d, "Edit1").setText(qty);
                click(d, "BitBtn1");
            },
            [&] { click(receiptWindow(), "BitBtn2"); });
    }
    // Lines of the same goods are not merged into one of 5 pieces.
    EXPECT_EQ(state->Receipt, (std::vector<ReceiptLine>{cheeseLine("2", "25"), cheeseLine("3", "37,5")}));
}

} // namespace
