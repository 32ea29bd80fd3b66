/*
 * Drives the edit, delete and all-prices buttons of the main window and checks that the screen,
 * the goods held in state and the bytes of the goods file agree afterwards. A typical test writes
 * its tree and goods, starts the program so that it loads them, picks a category and a row, and
 * then clicks a button. Goods get codes 1, 2, 3 in the order they are written, and it is the code,
 * not the row, that finds a record.
 */
#include "catalog/goods_edit_dialog.h"
#include "catalog/goods_fields.h"
#include "catalog/price_list_dialog.h"
#include "store/goods_file.h"
#include "support/app_test.h"
#include "support/injected_fault.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString Milk = QStringLiteral("Молоко");
const QString Other = QStringLiteral("Другое");

class GoodsEditTest : public AppTest
{
protected:
    // Both files must exist before start(), which loads them. Clearing what was shown at startup
    // lets a test compare the full list of errors with its own actions.
    void startWith(std::vector<GoodsItem> items)
    {
        writeTree({{0, Milk}, {0, Other}});
        writeGoods(std::move(items));
        start();
        ui.clearShown();
        main().show();
    }

    void edit(const std::function<void(TForm7&)>& action)
    {
        // The action must be registered before the click, which returns only once the modal dialog
        // has closed. The cast is unchecked and relies on BitBtn5 opening a TForm7.
        ui.whileModal([action](QDialog& d) { action(static_cast<TForm7&>(d)); });
        click(main(), "BitBtn5");
    }

    // Cuts one record out of the file as it is on disk now, bypassing state. Codes count from 1
    // and records have a fixed size, so code 2 starts at byte RecordSize.
    QByteArray record(int code) const
    {
        return readFile(goodsfile::FileName).mid((code - 1) * goodsfile::RecordSize, goodsfile::RecordSize);
    }
};

// The numbers are quantity 4, the given retail price, wholesale 8 and purchase 5. They differ, and
// two texts carry the name, so swapped fields show up in a comparison.
GoodsItem full(const QString& category, const QString& name, const QString& retail)
{
    GoodsItem item = goods(category, name, "4", retail, "8", "5");
    item.Showcase = QStringLiteral("витрина ") + name;
    item.Supplier = QStringLiteral("поставщик ") + name;
    item.MinStock = "2";
    return item;
}

// Odd codes go to Milk and even ones to Other, priced at ten times the code. Milk therefore lists
// 1, 3, 5 and 7, which puts item 7 in row 4 at 70.
std::vector<GoodsItem> eight()
{
    std::vector<GoodsItem> items;
    for (int i = 1; i <= 8; ++i)
        items.push_back(
            full(i % 2 ? Milk : Other, QStringLiteral("товар %1").arg(i), QString::number(i * 10)));
    return items;
}

TEST_F(GoodsEditTest, EditingItemSevenWithoutChangesRewritesItsRecordUnchanged)
{
    writeGoods(eight());
    // Bytes no field uses: a rewritten record has them cleared.
    QByteArray file = readFile(goodsfile::FileName);
    // Six records come before item 7, so this lands 145 bytes into its record.
    file[6 * goodsfile::RecordSize + 145] = 'x';
    writeFile(goodsfile::FileName, file);
    writeTree({{0, Milk}, {0, Other}});
    start();
    main().show();
    ui.clearShown();
    chooseCategory(Milk);
    clickRow(4); // товар 7
    ASSERT_EQ(state->SelectedCode, 7);

    edit([](TForm7& d) {
        QDialog& f = d;
        EXPECT_EQ(child<QLabel>(d, "Label10").text(), QStringLiteral("Код:7"));
        EXPECT_EQ(child<QLineEdit>(f, "Edit1").text(), QStringLiteral("товар 7"));
        EXPECT_EQ(child<QLineEdit>(f, "Edit2").text(), QStringLiteral("витрина товар 7"));
        EXPECT_EQ(child<QLineEdit>(f, "Edit6").text(), "4");
        EXPECT_EQ(child<QComboBox>(f, "ComboBox1").currentText(), QStringLiteral("поставщик товар 7"));
        EXPECT_EQ(child<QLineEdit>(f, "Edit7").text(), "2");
        EXPECT_EQ(child<QLineEdit>(f, "Edit3").text(), "5");
        EXPECT_EQ(child<QLineEdit>(f, "Edit4").text(), "8");
        EXPECT_EQ(child<QLineEdit>(f, "Edit5").text(), "70");
        EXPECT_EQ(d.focusWidget(), &child<QLineEdit>(f, "Edit1"));
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });

    // The record is the same but for the goods count it was written with.
    QByteArray expected = file;
    expected[6 * goodsfile::RecordSize + 145] = '\0';
    // Saving stamps the current count on the record, which is one more than the number of goods: 9
    // for eight items.
    expected[6 * goodsfile::RecordSize + 148] = char(9);
    EXPECT_EQ(readFile(goodsfile::FileName), expected);
    EXPECT_EQ(state->EditCode, 7);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("70 грн"));
    EXPECT_TRUE(ui.errors().isEmpty());
}

// Row 1 starts as code 1. Renamed, that item sorts last and row 1 now belongs to code 2: the
// selection stays with the row and the price goes from 7 to 20, while record 1 on disk carries the
// new name.
TEST_F(GoodsEditTest, ARenameSortsTheListAnewAndThePriceShowsTheRowsNewItem)
{
    startWith({full(Milk, QStringLiteral("Айран"), "7"), full(Milk, QStringLiteral("Молоко"), "20"),
               full(Milk, QStringLiteral("Сыр"), "90")});
    chooseCategory(Milk);
    clickRow(1);
    edit([](TForm7& d) {
        QLineEdit* name = &child<QLineEdit>(d, "Edit1");
        name->selectAll();
        type(*name, QStringLiteral("Яблоко"));
        click(d, "BitBtn1");
    });
    EXPECT_EQ(goodsColumn(1),
              (QStringList{QStringLiteral("Молоко"), QStringLiteral("Сыр"), QStringLiteral("Яблоко")}));
    EXPECT_EQ(state->SelectedCode, 2);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("20 грн"));
    EXPECT_EQ(goodsfile::decodeRecord(record(1).constData()).Name, QStringLiteral("Яблоко"));
}

TEST_F(GoodsEditTest, PricesAreFilteredTheOtherFieldsTakeAnyCharacter)
{
    startWith({full(Milk, "a", "1")});
    chooseCategory(Milk);
    clickRow(1);
    edit([](TForm7& d) {
        QDialog& f = d;
        child<QLineEdit>(f, "Edit5").clear();
        // The dot turns into a comma and the letter is dropped, so five keystrokes leave four
        // characters.
        type(child<QLineEdit>(f, "Edit5"), "3.75z");
        EXPECT_EQ(child<QLineEdit>(f, "Edit5").text(), "3,75");
        child<QLineEdit>(f, "Edit6").clear();
        type(child<QLineEdit>(f, "Edit6"), QStringLiteral("пять"));
        EXPECT_EQ(child<QLineEdit>(f, "Edit6").text(), QStringLiteral("пять"));
        child<QLineEdit>(f, "Edit7").clear();
        type(child<QLineEdit>(f, "Edit7"), "x.");
        EXPECT_EQ(child<QLineEdit>(f, "Edit7").text(), "x.");
        // Empty prices are accepted when editing, whereas the entry dialog refuses them; both
        // reach the file as empty text.
        child<QLineEdit>(f, "Edit3").clear();
        child<QLineEdit>(f, "Edit4").clear();
        click(d, "BitBtn1");
    });
    const GoodsItem stored = goodsfile::decodeRecord(record(1).constData());
    EXPECT_EQ(stored.RetailPrice, "3,75");
    EXPECT_EQ(stored.Qty, QStringLiteral("пять"));
    EXPECT_EQ(stored.PurchasePrice, QString());
    EXPECT_EQ(stored.WholesalePrice, QString());
}

TEST_F(GoodsEditTest, EnterSkipsTheSupplierAndPressesOkInTheRetailPrice)
{
    startWith({full(Milk, "a", "1")});
    chooseCategory(Milk);
    clickRow(1);
    edit([](TForm7& d) {
        QDialog& f = d;
        // ComboBox1 is absent because Enter in Edit2 goes straight to Edit6 and from there to
        // Edit7.
        const std::vector<QWidget*> chain = {&child<QLineEdit>(f, "Edit1"), &child<QLineEdit>(f, "Edit2"),
                                             &child<QLineEdit>(f, "Edit6"), &child<QLineEdit>(f, "Edit7"),
                                             &child<QLineEdit>(f, "Edit3"), &child<QLineEdit>(f, "Edit4"),
                                             &child<QLineEdit>(f, "Edit5")};
        // Stops one short of the end, because Enter in Edit5 presses OK and would close the
        // dialog.
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            pressEnter(*d.focusWidget());
            EXPECT_EQ(d.focusWidget(), chain[i + 1]) << i;
        }
        child<QComboBox>(f, "ComboBox1").setFocus();
        QWidget* inBox = d.focusWidget();
        pressEnter(*inBox);
        EXPECT_EQ(d.focusWidget(), inBox);
        EXPECT_TRUE(d.isVisible());
        // An editable combo box by default adds its text to the list on Enter; the zero count
        // shows that this one does not.
        EXPECT_EQ(child<QComboBox>(f, "ComboBox1").count(), 0);
        child<QLineEdit>(f, "Edit1").setText("b");
        pressEnter(child<QLineEdit>(f, "Edit5"));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(state->item(1).Name, "b");
}

TEST_F(GoodsEditTest, AFailedWriteKeepsTheDialogOpenAndTheListAsItWas)
{
    startWith({full(Milk, "a", "1")});
    chooseCategory(Milk);
    clickRow(1);
    ASSERT_TRUE(QFile::remove(path(goodsfile::FileName)));
    const QString price = child<QLabel>(main(), "Label2").text();
    edit([this](TForm7& d) {
        child<QLineEdit>(d, "Edit1").setText("b");
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui.errors(),
                  QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл Base.db")});
    });
    EXPECT_EQ(state->item(1).Name, "a"); // taken back, as the file holds it
    EXPECT_EQ(goodsColumn(1), QStringList{"a"});
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), price);
}

struct ChangeFaultCase
{
    const char* what;
    // True deletes the item with BitBtn9, false renames it in the edit dialog.
    bool deleting;
    fileio::Fault fault;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the namespace of the
// struct; without it a failing case prints as raw bytes.
void PrintTo(const ChangeFaultCase& c, std::ostream* os)
{
    *os << c.what;
}

class GoodsChangeFaultTest : public GoodsEditTest, public testing::WithParamInterface<ChangeFaultCase>
{
};

// An edit or a deletion that Base.db does not take is taken back in memory: the list shows what the
// file holds, now and after a restart.
TEST_P(GoodsChangeFaultTest, AFailedWriteIsTakenBackSoTheListShowsWhatTheFileHolds)
{
    startWith({full(Milk, "a", "10"), full(Milk, "b", "20")});
    chooseCategory(Milk);
    clickRow(1);
    // A copy, so it still holds the old values if the item in state changes.
    const GoodsItem before = state->item(1);
    {
        // The fault lives until the end of this block, which keeps it away from the reads, the
        // category changes and the restart below.
        const InjectedFault fault(1, GetParam().fault, fileio::Call::Write);
        if (GetParam().deleting) {
            ui.answer(true);
            click(main(), "BitBtn9");
        } else {
            edit([](TForm7& d) {
                child<QLineEdit>(d, "Edit1").setText("z");
                click(d, "BitBtn1");
                EXPECT_TRUE(d.isVisible());
            });
        }
        EXPECT_TRUE(fault.fired());
    }
    // A single error also shows that the price refresh worked: the row still has its code, unlike
    // after a real deletion of the only item in a category.
    EXPECT_EQ(ui.errors(),
              QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл Base.db")});
    EXPECT_EQ(goodsfile::decodeRecord(record(1).constData()), before);
    EXPECT_EQ(state->item(1), before);
    EXPECT_EQ(goodsColumn(1), (QStringList{"a", "b"}));
    // Leaving the category and coming back fills the list again, so rows that merely stayed on
    // screen cannot hide a changed item.
    chooseCategory(Other);
    chooseCategory(Milk);
    EXPECT_EQ(goodsColumn(1), (QStringList{"a", "b"}));

    // The restart loads the goods from disk, so a half-written record left there would show up.
    restart();
    EXPECT_EQ(state->item(1), before);
    chooseCategory(Milk);
    EXPECT_EQ(goodsColumn(1), (QStringList{"a", "b"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoodsChangeFaultTest,
                         testing::Values(ChangeFaultCase{"edit", false, {EIO}},
                                         ChangeFaultCase{"edit half written", false, {ENOSPC, true}},
                                         ChangeFaultCase{"delete", true, {EIO}},
                                         ChangeFaultCase{"delete half written", true, {ENOSPC, true}}));

TEST_F(GoodsEditTest, EditingWithoutAGoodsRowShowsTheConversionError)
{
    startWith({full(Milk, "a", "1")});
    pressEnter(child<QLineEdit>(main(), "Edit1")); // Enter in the search box on the empty row opens editing
    EXPECT_EQ(ui.errors(), QStringList{QStringLiteral("«» не является целым числом")});
    EXPECT_EQ(state->EditCode, 0);
}

TEST_F(GoodsEditTest, DeletingTheOnlyItemMarksItAndThenTheRefreshFails)
{
    // The item in Other takes code 1, so the one deleted is code 2, and record 1 can be checked
    // for damage.
    startWith({full(Other, "x", "1"), full(Milk, "a", "1")});
    chooseCategory(Milk);
    clickRow(1);
    const QByteArray first = record(1);
    ui.answer(true);
    click(main(), "BitBtn9");
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              QStringList{QStringLiteral("Вы действительно хотите удалить данный товар?")});
    GoodsItem expected = full(Milk, "a", "1");
    expected.Category = GoodsItem::DeletedMark;
    expected.Code = "2";
    // Deletion rewrites the record in place with the mark as its category. The count stays 3 for
    // two records, so no code shifts.
    EXPECT_EQ(record(2), goodsfile::encodeRecord(expected, 3));
    EXPECT_EQ(record(1), first);
    EXPECT_EQ(goodsColumn(0), QStringList{QString()});
    EXPECT_EQ(ui.errors(),
              QStringList{QStringLiteral(
                  "«» не является целым числом")}); // the price refresh finds no code in the empty row
}

TEST_F(GoodsEditTest, DeletingTheSecondOfThreeShowsThePriceOfTheNewSecondRow)
{
    // Codes 1 to 3 fill rows 1 to 3. Once b is gone, c moves up to row 2, so the selection becomes
    // code 3 and the price 30, though item 2 stays in memory with its mark.
    startWith({full(Milk, "a", "10"), full(Milk, "b", "20"), full(Milk, "c", "30")});
    chooseCategory(Milk);
    clickRow(2);
    ui.answer(true);
    click(main(), "BitBtn9");
    EXPECT_EQ(goodsColumn(1), (QStringList{"a", "c"}));
    EXPECT_EQ(state->SelectedCode, 3);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("30 грн"));
    EXPECT_EQ(state->item(2).Category, GoodsItem::DeletedMark);
    EXPECT_TRUE(ui.errors().isEmpty());

    // Cancel changes nothing.
    const QByteArray file = readFile(goodsfile::FileName);
    ui.answer(false);
    click(main(), "BitBtn9");
    EXPECT_EQ(readFile(goodsfile::FileName), file);
    EXPECT_EQ(goodsColumn(1), (QStringList{"a", "c"}));
}

TEST_F(GoodsEditTest, AllPricesBeforeAnyCategoryIsChosenShowsTheErrorAndNoDialog)
{
    startWith({full(Milk, "a", "10")});
    click(main(), "BitBtn8");
    EXPECT_EQ(ui.errors(), QStringList{QStringLiteral("«Код» не является целым числом")});
    EXPECT_TRUE(ui.texts(FakeInteraction::Modal).isEmpty());
}

TEST_F(GoodsEditTest, AllPricesShowsTheThreePricesAsStored)
{
    startWith({full(Milk, "a", "12,50"), full(Milk, "b", "20")});
    chooseCategory(Milk);
    clickRow(1);
    // Wipes the selection so that the check for 1 below proves the button takes the code from the
    // current row.
    state->SelectedCode = 0;
    ui.whileModal([](QDialog& d) {
        auto* grid = &child<QTableWidget>(d, "StringGrid1");
        const QStringList expected[] = {{QStringLiteral("Закупка"), "5"},
                                        {QStringLiteral("Опт"), "8"},
                                        {QStringLiteral("Розница"), "12,50"}};
        // Prices are shown as text: 12,50 keeps its last zero, which a conversion to a number
        // would lose.
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(grid->item(r, 0)->text(), expected[r][0]);
            EXPECT_EQ(grid->item(r, 1)->text(), expected[r][1]);
            EXPECT_FALSE(grid->item(r, 1)->flags() & Qt::ItemIsEditable);
        }
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    click(main(), "BitBtn8");
    EXPECT_EQ(state->SelectedCode, 1);
    EXPECT_EQ(ui.texts(FakeInteraction::Modal), QStringList{QStringLiteral("Цены")});
}

// Each editing field takes only what Base.db keeps of it, as in the entry dialog.
TEST_F(GoodsEditTest, FieldsTakeWhatTheGoodsFileKeeps)
{
    startWith({full(Milk, "a", "1")});
    const QDialog& f = windows->form7();
    const std::pair<QLineEdit*, int> limits[] = {
        {&child<QLineEdit>(f, "Edit1"), 30}, {&child<QLineEdit>(f, "Edit2"), 30},
        {&child<QLineEdit>(f, "Edit6"), 5},  {child<QComboBox>(f, "ComboBox1").lineEdit(), 20},
        {&child<QLineEdit>(f, "Edit7"), 5},  {&child<QLineEdit>(f, "Edit3"), 6},
        {&child<QLineEdit>(f, "Edit4"), 6},  {&child<QLineEdit>(f, "Edit5"), 6}};
    for (const auto& [field, chars] : limits) {
        field->clear();
        // Forty characters exceed the largest limit, 30, and a digit passes the price filter, so
        // length alone decides what is cut: Edit3 is left with six.
        type(*field, QString(40, u'7'));
        EXPECT_EQ(field->text(), QString(chars, u'7')) << field->objectName().toStdString();
    }
}

} // namespace
