/*
 * Enters new goods through the dialog behind BitBtn4 and checks what lands in memory, in the list
 * and in the goods file. The fixture writes just the category tree, so a test that needs existing
 * goods writes them before it starts the program. Work inside the dialog goes through enter(),
 * which runs an action while it is open. GoodsCount in state is one more than the number of goods
 * and so doubles as the next code: 1 with no goods, 2 after the first item.
 */
#include "catalog/goods_entry_dialog.h"
#include "catalog/goods_fields.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Milk = QStringLiteral("Молоко");
const QString Bread = QStringLiteral("Хлеб");

class GoodsEntryTest : public AppTest
{
protected:
    void SetUp() override { writeTree({{0, Milk}, {0, Bread}}); }

    // Without a goods file the start reports an error; clearing it here lets the tests expect an
    // exact list of messages from their own actions.
    void startShown()
    {
        start();
        ui.clearShown();
        main().show();
    }

    // Opens "Новый товар", runs the action on the dialog, and returns when it has closed.
    void enter(const std::function<void(TForm4&)>& action)
    {
        // Registered before the click, which blocks while the dialog is open. The unchecked cast
        // relies on BitBtn4 opening a TForm4.
        ui.whileModal([action](QDialog& d) { action(static_cast<TForm4&>(d)); });
        click(main(), "BitBtn4");
    }

    // Static so that lambdas which capture nothing can call it. The code is left unset, because
    // saving assigns it.
    static GoodsItem sample()
    {
        GoodsItem item = goods(Milk, QStringLiteral("Кефир"), "12", "30,5", "28", "25");
        item.Showcase = QStringLiteral("полка 2");
        item.Supplier = QStringLiteral("Галичина");
        item.MinStock = "3";
        return item;
    }
};

TEST_F(GoodsEntryTest, FirstItemWithoutAGoodsFileGetsCodeOneAndCreatesTheFile)
{
    // Calls start() directly, since startShown() would discard the message checked next.
    start();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Ошибка при загрузке базы")});
    ui.clearShown();
    main().show();
    chooseCategory(Milk);
    enter([](TForm4& d) {
        typeGoods(d, sample());
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });

    GoodsItem expected = sample();
    expected.Code = "1";
    EXPECT_EQ(state->GoodsCount, 2);
    EXPECT_EQ(state->item(1), expected);
    // The new file is exactly one record, stamped with the count after the addition, 2.
    EXPECT_EQ(readFile(goodsfile::FileName), goodsfile::encodeRecord(expected, 2));
    EXPECT_EQ(goodsColumn(0), QStringList{"1"});
    EXPECT_EQ(goodsColumn(4), QStringList{QStringLiteral("Галичина")});
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(GoodsEntryTest, CodesFollowEachOtherAcrossCategoriesAndTheFieldsStay)
{
    // These take codes 1 and 2, so the two entries below get 3 and 4 and the count ends at 5.
    writeGoods({goods(Milk, "a"), goods(Bread, "b")});
    startShown();
    chooseCategory(Milk);
    enter([](TForm4& d) {
        typeGoods(d, sample());
        click(d, "BitBtn1");
    });
    chooseCategory(Bread);
    enter([](TForm4& d) {
        // The previous entry's texts are still there.
        QDialog& f = d;
        EXPECT_EQ(child<QLineEdit>(f, "Edit1").text(), QStringLiteral("Кефир"));
        EXPECT_EQ(child<QComboBox>(f, "ComboBox1").currentText(), QStringLiteral("Галичина"));
        EXPECT_EQ(child<QLineEdit>(f, "Edit5").text(), QStringLiteral("30,5"));
        click(d, "BitBtn1");
    });

    EXPECT_EQ(state->GoodsCount, 5);
    EXPECT_EQ(state->item(3).Category, Milk);
    // The category comes from the one chosen in the main window, not from the texts left in the
    // dialog: the same goods are stored once under Milk and once under Bread.
    EXPECT_EQ(state->item(4).Category, Bread);
    EXPECT_EQ(state->item(4).Name, QStringLiteral("Кефир"));
    EXPECT_EQ(state->item(4).Code, "4");
    EXPECT_EQ(goodsColumn(0), (QStringList{"4", "2"})); // Russian collation: Cyrillic first
    restart();
    EXPECT_EQ(state->GoodsCount, 5);
    EXPECT_EQ(state->item(4).Category, Bread);
}

TEST_F(GoodsEntryTest, EachEmptyPriceStopsTheEntry)
{
    startShown();
    for (const char* empty : {"Edit3", "Edit4", "Edit5"}) {
        enter([empty](TForm4& d) {
            typeGoods(d, sample());
            child<QLineEdit>(d, empty).clear();
            click(d, "BitBtn1");
            EXPECT_TRUE(d.isVisible()) << empty;
        });
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Введите цены")}) << empty;
        EXPECT_EQ(state->GoodsCount, 1);
        // Otherwise the next round would find two messages where it expects one.
        ui.clearShown();
    }
    EXPECT_TRUE(readFile(goodsfile::FileName).isEmpty());

    // Only an empty text fails: "-" passes.
    enter([](TForm4& d) {
        GoodsItem item = sample();
        item.RetailPrice = "-";
        typeGoods(d, item);
        click(d, "BitBtn1");
    });
    EXPECT_EQ(state->GoodsCount, 2);
    EXPECT_EQ(state->item(1).RetailPrice, "-");
}

TEST_F(GoodsEntryTest, EnterWalksTheChainAndPressesOkInTheRetailPrice)
{
    startShown();
    chooseCategory(Milk);
    enter([this](TForm4& d) {
        typeGoods(d, sample());
        QDialog& f = d;
        // Here the supplier box is part of the walk, between Edit6 and Edit7, unlike in the edit
        // dialog.
        const std::vector<QWidget*> chain = {&child<QLineEdit>(f, "Edit1"), &child<QLineEdit>(f, "Edit2"),
                                             &child<QLineEdit>(f, "Edit6"), &child<QComboBox>(f, "ComboBox1"),
                                             &child<QLineEdit>(f, "Edit7"), &child<QLineEdit>(f, "Edit3"),
                                             &child<QLineEdit>(f, "Edit4"), &child<QLineEdit>(f, "Edit5")};
        child<QLineEdit>(f, "Edit1").setFocus();
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            pressEnter(*d.focusWidget());
            // Covers both ways an editable combo box can hold the focus: itself or through its
            // inner line edit.
            EXPECT_TRUE(chain[i + 1]->hasFocus() || chain[i + 1]->isAncestorOf(d.focusWidget())) << i;
        }
        EXPECT_EQ(child<QComboBox>(f, "ComboBox1").count(),
                  0); // Enter in the supplier box adds nothing to its list
        child<QLineEdit>(f, "Edit5").clear();
        // Enter runs the same check as the button: the empty price is refused and the dialog
        // stays, then 7 is accepted and it closes.
        pressEnter(child<QLineEdit>(f, "Edit5"));
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Введите цены")});
        EXPECT_TRUE(d.isVisible());
        type(child<QLineEdit>(f, "Edit5"), "7");
        pressEnter(child<QLineEdit>(f, "Edit5"));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(state->GoodsCount, 2);
    EXPECT_EQ(state->item(1).RetailPrice, "7");
}

TEST_F(GoodsEntryTest, TabOrder)
{
    startShown();
    const QDialog& f = windows->form4();
    // Tab takes the three prices and OK before Edit6, so it differs from the order in which Enter
    // moves.
    const std::vector<QWidget*> order = {&child<QLineEdit>(f, "Edit1"), &child<QLineEdit>(f, "Edit2"),
                                         &child<QLineEdit>(f, "Edit3"), &child<QLineEdit>(f, "Edit4"),
                                         &child<QLineEdit>(f, "Edit5"), &child<QPushButton>(f, "BitBtn1"),
                                         &child<QLineEdit>(f, "Edit6"), &child<QComboBox>(f, "ComboBox1"),
                                         &child<QLineEdit>(f, "Edit7"), &child<QPushButton>(f, "BitBtn2")};
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // The focus chain also holds widgets that Tab does not stop at, such as labels, and inner
        // ones that pass their focus on. Both are stepped over to reach the next real stop.
        while (next->focusPolicy() == Qt::NoFocus || next->focusProxy())
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << i;
    }
}

TEST_F(GoodsEntryTest, CancelStoresNothingAndKeepsTheTexts)
{
    startShown();
    enter([](TForm4& d) {
        typeGoods(d, sample());
        click(d, "BitBtn2");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(state->GoodsCount, 1);
    // The form outlives its closing, so its texts can still be read here.
    EXPECT_EQ(child<QLineEdit>(windows->form4(), "Edit1").text(), QStringLiteral("Кефир"));
}

// Base.db keeps fewer characters than a goods slot: each field takes only what its record field keeps.
struct LimitCase
{
    const char* field;
    QString typed;
    QString kept;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.field;
}

class GoodsEntryLimitTest : public GoodsEntryTest, public testing::WithParamInterface<LimitCase>
{
};

TEST_P(GoodsEntryLimitTest, WhatIsTypedIsWhatIsStored)
{
    const LimitCase& c = GetParam();
    startShown();
    chooseCategory(Milk);
    enter([&c](TForm4& d) {
        typeGoods(d, sample());
        // Wrapped in QByteArray to compare the characters, not the pointers.
        QLineEdit* field = QByteArray(c.field) == "ComboBox1" ? child<QComboBox>(d, "ComboBox1").lineEdit()
                                                              : &child<QLineEdit>(d, c.field);
        field->clear();
        type(*field, c.typed);
        EXPECT_EQ(field->text(), c.kept);
        click(d, "BitBtn1");
    });
    // If a field let through more than the record holds, memory would keep the long text and the
    // restart would bring back a shorter one.
    const GoodsItem inMemory = state->item(1);
    restart();
    EXPECT_EQ(state->item(1), inMemory);
}

// In Edit3 the dot becomes a comma and counts as the sixth character, so 12345.67 stops right
// after the comma.
INSTANTIATE_TEST_SUITE_P(Cases, GoodsEntryLimitTest,
                         testing::Values(LimitCase{"Edit1", QString(35, u'н'), QString(30, u'н')},
                                         LimitCase{"Edit2", QString(31, u'в'), QString(30, u'в')},
                                         LimitCase{"Edit6", "123456", "12345"},
                                         LimitCase{"ComboBox1", QString(21, u'п'), QString(20, u'п')},
                                         LimitCase{"Edit7", "1234567", "12345"},
                                         LimitCase{"Edit3", "12345.67", "12345,"},
                                         LimitCase{"Edit4", "1234567", "123456"},
                                         LimitCase{"Edit5", "9999,99", "9999,9"}));

} // namespace

TEST_F(GoodsEntryTest, NoNewItemOnceSixDigitCodesRunOut)
{
    writeGoods({goods(Milk, "a")});
    startShown();
    const QByteArray base = readFile(goodsfile::FileName);
    chooseCategory(Milk);
    // As if 999,999 goods were loaded: the next code would need seven digits.
    state->GoodsCount = 1000000;
    // The table size is checked as well as the count, so a slot added before the refusal would be
    // noticed.
    const size_t entries = state->GoodsTable.size();
    enter([](TForm4& d) {
        typeGoods(d, sample());
        click(d, "BitBtn1");
    });
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Новый товар не добавлен: в базе уже 999999 товаров, а код "
                                         "товара не может быть длиннее шести цифр")});
    EXPECT_EQ(state->GoodsCount, 1000000);
    EXPECT_EQ(state->GoodsTable.size(), entries);
    EXPECT_EQ(readFile(goodsfile::FileName), base);

    // The boundary from the other side: the next code, 999999, still has six digits.
    state->GoodsCount = 999999;
    enter([](TForm4& d) {
        typeGoods(d, sample());
        click(d, "BitBtn1");
    });
    // Code 999999 is let through; only its write fails, since the file holds one record, not 999,998.
    EXPECT_EQ(ui.messages().size(), 2);
    // The first of the two messages is the refusal from above, which was not cleared in between.
    EXPECT_EQ(ui.messages().last(), QStringLiteral("Ошибка при сохранении файла"));
}
