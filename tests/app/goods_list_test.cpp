/*
 * Starts the whole program over a small base written beforehand and drives its main window as a
 * user would, by clicks, keys, typing and combo box changes. After a step the tests compare the
 * shared state, chiefly SelectedRow and SelectedCode, with what the grid, the price label and the
 * buttons show. A category has to be chosen before the grid lists goods, so the tests about rows
 * begin with that. The last two parts check that the price label has room for its text, and that
 * the program survives running out of memory while it orders a long list.
 */
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/string_grid.h"
#include "store/grid_sort.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

// The expected rows and codes in these tests follow from the five goods below. Sorted by name, the
// first category gives Айран, кефир, Кефир, Сыр in rows 1 to 4, which are codes 3, 2, 5, 1.
// Changing a name, a price or the order of the goods here shifts the expectations of nearly the
// whole suite.
class GoodsListTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The second category has no goods, for the tests of an empty list. The category of code 4
        // is left out of the tree, so that goods must never turn up in the list of the first.
        writeTree({{0, QStringLiteral("Молоко")}, {0, QStringLiteral("Пусто")}});
        // Codes 1 to 5.
        writeGoods({
            goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "4", "12,5", "11", "9"),
            goods(QStringLiteral("Молоко"), QStringLiteral("кефир"), "2", "30", "28", "25"),
            goods(QStringLiteral("Молоко"), QStringLiteral("Айран"), "1", "7", "6", "5"),
            goods(QStringLiteral("Другое"), QStringLiteral("Хлеб")),
            goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "3", "31", "29", "26"),
        });
        // The files have to be written before this call, since the start reads them. The window is
        // shown because clicks and focus need a laid out, visible grid.
        start();
        main().show();
    }
};

} // namespace

TEST_F(GoodsListTest, ChoosingACategoryListsItsGoodsSortedByName)
{
    chooseCategory(QStringLiteral("Молоко"));
    EXPECT_EQ(state->CurrentCategory, QStringLiteral("Молоко"));
    // Choosing the category alone selects row 1; no click was made.
    EXPECT_EQ(state->SelectedRow, 1);
    EXPECT_EQ(goodsColumn(1), (QStringList{QStringLiteral("Айран"), QStringLiteral("кефир"),
                                           QStringLiteral("Кефир"), QStringLiteral("Сыр")}));
    // Names equal but for case stand in the order of their code texts.
    EXPECT_EQ(goodsColumn(0), (QStringList{"3", "2", "5", "1"}));
    // The third argument of goods() was picked so that the sorted rows read 1 to 4, which shows
    // that a row's cells move together with its name.
    EXPECT_EQ(goodsColumn(2), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(GoodsListTest, SortTextOrdersEqualKeysByTheirCodeTexts)
{
    // Three things are mixed here: names equal but for case, equal names, and a name with a sign
    // inside. The names order as а, а@б, аб, груша, яблоко. Within equal names the codes compare
    // as text and not as numbers, so "10" stands before "9" and "12" before "3".
    std::vector<QStringList> rows = {{"3", "яблоко"}, {"12", "Яблоко"}, {"9", "груша"}, {"10", "груша"},
                                     {"4", "а@б"},    {"5", "а"},       {"6", "аб"}};
    SortStringGrid(rows, 1);
    QStringList codes;
    for (const QStringList& r : rows)
        codes << r[0];
    EXPECT_EQ(codes, (QStringList{"5", "4", "6", "10", "9", "12", "3"}));
}

TEST_F(GoodsListTest, ClickingARowShowsItsPriceWithTheCurrency)
{
    chooseCategory(QStringLiteral("Молоко"));
    // Row 4 is Сыр, the goods with code 1 and the first price 12,5.
    clickRow(4);
    EXPECT_EQ(state->SelectedRow, 4);
    EXPECT_EQ(state->SelectedCode, 1);
    // The full stop tells the two suffixes apart: "грн." is the currency kept in the state, "грн"
    // the fixed text.
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("12,5 грн."));
    for (QPushButton* b : {&child<QPushButton>(main(), "BitBtn5"), &child<QPushButton>(main(), "BitBtn3"),
                           &child<QPushButton>(main(), "BitBtn9")})
        EXPECT_TRUE(b->isEnabled());

    // A change of price type shows the fixed suffix.
    child<QComboBox>(main(), "ComboBox1").setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for the user's own
    // choice, so the handler is called by hand. Index 1 picks the second price, 11.
    main().ComboBox1Change();
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("11 грн"));
}

TEST_F(GoodsListTest, KeyboardMovesCountAsSelection)
{
    chooseCategory(QStringLiteral("Молоко"));
    child<QTableView>(main(), "StringGrid1").setFocus();
    // The click makes row 1 current, so that one step down lands on row 2, кефир with code 2.
    clickRow(1);
    QTest::keyClick(&child<QTableView>(main(), "StringGrid1"), Qt::Key_Down);
    EXPECT_EQ(state->SelectedRow, 2);
    EXPECT_EQ(state->SelectedCode, 2);
}

TEST_F(GoodsListTest, AnEmptyCategoryKeepsCodeAndPrice)
{
    chooseCategory(QStringLiteral("Молоко"));
    clickRow(4);
    chooseCategory(QStringLiteral("Пусто"));
    // An empty category still has one row, whose code cell is empty; the list never has zero rows
    // here.
    EXPECT_EQ(goodsColumn(0), QStringList{QString()});
    EXPECT_EQ(state->SelectedRow, 1);
    // No goods in row 1: no price is shown for the goods of the category left.
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QString());
    // The code of the goods clicked before stays, although its row is no longer listed.
    EXPECT_EQ(state->SelectedCode, 1);
    // The label is empty at this point, so a text is put there first. Only then can a click that
    // leaves the label alone be told from one that clears it.
    main().showPrice(QStringLiteral("12,5 грн."));
    clickRow(1);
    EXPECT_EQ(state->SelectedCode, 1);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("12,5 грн."));
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn3").isEnabled());
}

TEST_F(GoodsListTest, PriceTypeChangeBeforeAnySelectionShowsTheConversionError)
{
    // With no goods selected, the conversion meets the text «Код» where a number is needed. The
    // index is set first and the signal then sent by hand, as a user's choice would send it.
    child<QComboBox>(main(), "ComboBox1").setCurrentIndex(2);
    emit child<QComboBox>(main(), "ComboBox1").activated(2);
    EXPECT_EQ(ui.errors(), QStringList{QStringLiteral("«Код» не является целым числом")});
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QString());
}

TEST_F(GoodsListTest, SearchIsCaseSensitiveAndMovesTheSelection)
{
    chooseCategory(QStringLiteral("Молоко"));
    type(child<QLineEdit>(main(), "Edit1"), QStringLiteral("С"));
    EXPECT_EQ(state->SelectedRow, 4);
    EXPECT_EQ(state->SelectedCode, 1);

    // "к" matches "кефир" only, in row 2.
    child<QLineEdit>(main(), "Edit1").setText(QStringLiteral("к"));
    EXPECT_EQ(state->SelectedRow, 2);
    // The capital letter skips кефир in row 2 and finds Кефир in row 3.
    child<QLineEdit>(main(), "Edit1").setText(QStringLiteral("К"));
    EXPECT_EQ(state->SelectedRow, 3);

    // The row that is already current is not selected again.
    state->SelectedRow = 99;
    child<QLineEdit>(main(), "Edit1").setText(QStringLiteral("Ке"));
    EXPECT_EQ(state->SelectedRow, 99);

    // A text that matches nothing keeps the selection where it was.
    child<QLineEdit>(main(), "Edit1").setText(QStringLiteral("нет такого"));
    EXPECT_EQ(state->SelectedRow, 99);
    // Emptying the box goes back to row 1, and the marker is overwritten at last.
    child<QLineEdit>(main(), "Edit1").clear();
    EXPECT_EQ(state->SelectedRow, 1);
}

TEST_F(GoodsListTest, EnterOnTheEmptyRowLeavesPriceAndButtons)
{
    chooseCategory(QStringLiteral("Пусто"));
    // Nothing was selected earlier in this test, so the label and the button must still be as the
    // start left them after Enter on a row without a code.
    pressEnter(child<QLineEdit>(main(), "Edit1"));
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QString());
    EXPECT_FALSE(child<QPushButton>(main(), "BitBtn5").isEnabled());
}

TEST_F(GoodsListTest, EnterOnAGoodsRowShowsTheFixedSuffix)
{
    chooseCategory(QStringLiteral("Молоко"));
    clickRow(2);
    child<QTableView>(main(), "StringGrid1").setFocus();
    // Enter opens the editing dialog.
    ui.whileModal([](QDialog& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("Редактирование")); });
    pressEnter(child<QTableView>(main(), "StringGrid1"));
    // The click alone gave the price with the currency, "30 грн."; it is Enter that changes it to
    // the fixed suffix.
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("30 грн"));
    EXPECT_EQ(state->SelectedCode, 2);
}

TEST_F(GoodsListTest, RangeSelectionCountsItsLowestRow)
{
    chooseCategory(QStringLiteral("Молоко"));
    clickRow(1);
    QTableView* grid = &child<QTableView>(main(), "StringGrid1");
    // Model indexes count from 0 and SelectedRow from 1, so index 2 is row 3, Кефир with code 5.
    // Lowest means furthest down the screen: of the marked rows 1 to 3 it is 3 that counts.
    const QModelIndex third = grid->model()->index(2, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, grid->visualRect(third).center());
    EXPECT_EQ(state->SelectedRow, 3);
    EXPECT_EQ(state->SelectedCode, 5);
}

TEST_F(GoodsListTest, ANameWithAtSignIsShownUnchanged)
{
    // This goods goes straight into the running state and not through the file, so its code and
    // the count are set by hand. GoodsCount runs one ahead of the number of goods: six goods give
    // 7.
    state->GoodsTable.push_back(goods(QStringLiteral("Молоко"), QStringLiteral("Сыр@2")));
    state->GoodsTable.back().Code = QStringLiteral("6");
    state->GoodsCount = 7;
    chooseCategory(QStringLiteral("Молоко"));
    EXPECT_EQ(goodsColumn(1).last(), QStringLiteral("Сыр@2"));
}

// The user's own moves in a shown, active window: the lowest marked row counts once the selection is made.
TEST_F(GoodsListTest, KeyboardRangesCountTheirLowestRow)
{
    chooseCategory(QStringLiteral("Молоко"));
    main().activateWindow();
    // A widget gets the keyboard focus only in an active window, so the test waits before it sends
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    QTableView* grid = &child<QTableView>(main(), "StringGrid1");
    grid->setFocus();
    clickRow(1);
    // Two steps with Shift from row 1 mark rows 1 to 3.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 3);
    EXPECT_EQ(state->SelectedRow, 3);
    EXPECT_EQ(state->SelectedCode, 5);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("31 грн."));

    clickRow(1);
    // Ctrl+A marks all four rows, so row 4 counts: code 1 at 12,5.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(state->SelectedRow, 4);
    EXPECT_EQ(state->SelectedCode, 1);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("12,5 грн."));
}

TEST_F(GoodsListTest, FocusAndRefillAreNoSelection)
{
    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    child<QTableView>(main(), "StringGrid1").setFocus();
    // 0 means that no row was selected yet; getting the focus must not turn it into 1.
    EXPECT_EQ(state->SelectedRow, 0);
    EXPECT_FALSE(child<QPushButton>(main(), "BitBtn3").isEnabled());

    chooseCategory(QStringLiteral("Молоко"));
    clickRow(4);
    state->SelectedRow = 2; // as a command leaves it; a refill must not move it
    main().Load();
    // The focus is taken away and given back so that the grid meets a new focus event after the
    // refill.
    child<QTableView>(main(), "StringGrid1").clearFocus();
    child<QTableView>(main(), "StringGrid1").setFocus();
    EXPECT_EQ(state->SelectedRow, 2);
}

TEST_F(GoodsListTest, DoubleClickBelowTheLastRowOpensTheEditingDialog)
{
    chooseCategory(QStringLiteral("Молоко"));
    clickRow(2);
    QTableView* grid = &child<QTableView>(main(), "StringGrid1");
    const QRect last = grid->visualRect(grid->model()->index(3, 1));
    const QPoint below(last.center().x(), last.bottom() + 40);
    // Makes sure that the point really hits no row; otherwise the double click would test an
    // ordinary row.
    ASSERT_FALSE(grid->indexAt(below).isValid());
    QString name;
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Редактирование"));
        // The name is copied out while the dialog is open. It shows that the dialog edits the row
        // selected before, кефир in row 2, although the double click hit no row.
        name = child<QLineEdit>(d, "Edit1").text();
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(ui.texts(FakeInteraction::Modal), QStringList{QStringLiteral("Редактирование")});
    EXPECT_EQ(name, QStringLiteral("кефир"));
    EXPECT_EQ(state->SelectedRow, 2);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("30 грн"));
}

struct PriceCase
{
    const char* name;
    const char* currency;
};

// GoogleTest finds this function through the type of its argument and uses it to print the
// parameter, so it has to stay in the namespace of PriceCase.
void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PriceLabelTest : public AppTest, public testing::WithParamInterface<PriceCase>
{
};

// The widest price the fields take, six characters, shows whole and clear of "Тип цены".
TEST_P(PriceLabelTest, TheWidestPriceShowsWholeBesideThePriceType)
{
    writeTree({{0, QStringLiteral("Молоко")}});
    writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "4", "99999,")});
    start();
    // The currency is replaced before the click, because the click composes the label's text from
    // it.
    state->Currency = QString::fromUtf8(GetParam().currency);
    main().show();
    chooseCategory(QStringLiteral("Молоко"));
    clickRow(1);
    const QLabel& price = child<QLabel>(main(), "Label2");
    ASSERT_EQ(price.text(), QStringLiteral("99999, ") + state->Currency);
    // The label must be at least as wide as its text in its own font, or the end of the text would
    // be cut off.
    EXPECT_GE(price.width(), price.fontMetrics().horizontalAdvance(price.text()));
    EXPECT_LT(price.geometry().right(), child<QLabel>(main(), "Label4").x());
    // The left edge stays put for both currencies, so a longer text may grow only to the right,
    // towards Label4.
    EXPECT_EQ(price.x(), 344);
}

INSTANTIATE_TEST_SUITE_P(Currencies, PriceLabelTest,
                         testing::Values(PriceCase{"Default", "грн."},
                                         PriceCase{"Long", "российских рублей"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

namespace {

using OutOfMemoryTest = AppTest;

// Every collation key runs out of memory while it lives.
struct NoMemoryForKeys
{
    NoMemoryForKeys()
    {
        // The exception leaves from inside the hook, so to the code that makes the key it looks
        // like a failed allocation of its own.
        setSortKeyHook([] { throw std::bad_alloc(); });
    }
    // Taking the hook away in the destructor also covers a failed ASSERT, which returns from the
    // test early.
    ~NoMemoryForKeys() { setSortKeyHook({}); }
};

} // namespace

// The keys of a long list are made on worker threads; running out of memory there shows the box and
// the program goes on, at start-up as later.
TEST_F(OutOfMemoryTest, RunningOutOfMemoryWhileOrderingShowsTheBoxAndTheProgramGoesOn)
{
    const QString NoMemory = QStringLiteral("Недостаточно памяти");
    writeTree({{0, QStringLiteral("Молоко")}});
    std::vector<GoodsItem> items;
    // 500 more than BackgroundSize makes the list long enough for the worker threads.
    items.reserve(GoodsOrder::BackgroundSize + 500);
    // Odd numbers go into the category and even ones have none, so half of the goods, rounded
    // down, are listed: of 5 goods those numbered 1 and 3. The last check counts on this.
    for (int i = 0; i < int(GoodsOrder::BackgroundSize) + 500; ++i)
        items.push_back(
            goods(i % 2 ? QStringLiteral("Молоко") : QString(), QStringLiteral("Товар %1").arg(i)));
    writeGoods(items);
    {
        const NoMemoryForKeys noMemory;
        // The main window's list and the stock report's are made while the windows are created.
        ASSERT_TRUE(start());
        EXPECT_EQ(ui.errors(), (QStringList{NoMemory, NoMemory}));
        // The workers must be done before the messages are cleared, or a late one could be counted
        // with the next step.
        state->goodsOrder.wait();
        ui.clearShown();
        chooseCategory(QStringLiteral("Молоко"));
        EXPECT_EQ(ui.errors(), QStringList{NoMemory});
        // Waits while the hook is still set, so that no worker of this step runs on after it is
        // taken away.
        state->goodsOrder.wait();
    }
    // A worker that ran out of memory before may still say so once; the list after it is whole.
    guarded(ui, [&] { main().Load(); });
    ui.clearShown();
    main().Load();
    EXPECT_TRUE(ui.errors().isEmpty());
    EXPECT_EQ(goodsColumn(1).size(), qsizetype(items.size() / 2));
}
