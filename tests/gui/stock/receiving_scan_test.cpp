/*
 * Tests filling a receiving document from a barcode scanner, from the keyboard and through the
 * entry of a new goods item, up to posting it. Scanner and person both send plain key presses to
 * the same field; what differs is the time between them, which the fixture supplies through a
 * clock of its own. Steps run inside the modal window, and the results are read from its grid,
 * from the messages and, after posting, from the stock and the movement log. Goods are named by
 * codes that follow the order in which SetUp writes them.
 */
#include "barcodes/barcode_commands.h"
#include "common/string_grid.h"
#include "stock/goods_input_line.h"
#include "stock/receiving_window.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QString Dairy = QStringLiteral("Молоко");
const QString Bread = QStringLiteral("Хлеб");
// Both barcodes end in a correct EAN-13 check digit. For this one the odd places add up to 24 and
// the even ones to 31, so 24 + 3 * 31 = 117, and 3 more reach the next ten.
const QString MilkEan = QStringLiteral("4601234567893");
const QString CurdEan = QStringLiteral("4006381333931");

// Receiving over five goods in two categories: Сыр (1), Молоко 3,2% (2, a barcode), Молоко 2,5% (3),
// Творог (4, a barcode), Батон (5). The window is open when the test's actions run.
class ReceivingScanTest : public AppTest
{
protected:
    // The time the window sees. It moves only when the window reads it or a scan begins, so the
    // tests do not depend on how fast the machine runs.
    qint64 ticks = 0;
    qint64 step = 3; // milliseconds between two reads of the window's clock: a scanner's speed

    void SetUp() override
    {
        writeTree({{0, Dairy}, {0, Bread}});
        writeGoods({goods(Dairy, QStringLiteral("Сыр"), "10", "20", "15", "9"),
                    goods(Dairy, QStringLiteral("Молоко 3,2%"), "4", "9", "8", "6"),
                    goods(Dairy, QStringLiteral("Молоко 2,5%"), "0", "8", "7", "5,5"),
                    goods(Dairy, QStringLiteral("Творог"), "2", "16", "14", "11"),
                    goods(Bread, QStringLiteral("Батон"), "7", "3", "2,8", "2")});
        ASSERT_TRUE(start());
        ASSERT_FALSE(barcodes::attach(*state, 2, MilkEan));
        ASSERT_FALSE(barcodes::attach(*state, 4, CurdEan));
        // Each read moves the time on by the current step, so scan() and typeSlowly() set the
        // apparent speed of the keys by changing step alone. The lambda refers to the fixture's
        // fields, so a later change of step takes effect at once.
        window().goodsLine().setTicks([this] { return ticks += step; });
    }

    ReceivingWindow& window() const { return windows->receiving(); }
    QLineEdit& goodsField() const { return child<QLineEdit>(window(), "GoodsEdit"); }

    // Opens the window from the menu and runs the actions in it.
    void inWindow(const std::function<void(QDialog&)>& actions)
    {
        ui.whileModal(actions);
        child<QAction>(main(), "ReceivingAction").trigger();
    }

    // A scanner: the code's keys a few milliseconds apart into the goods field, then Enter.
    void scan(const QString& code)
    {
        step = 3;
        // A pause before the code, so that its first key does not seem to belong to whatever was
        // typed just before.
        ticks += 1000;
        // The last argument is a real delay in milliseconds for QTest; the speed the window
        // measures comes from ticks.
        QTest::keyClicks(&goodsField(), code, Qt::NoModifier, 1);
        QTest::keyClick(&goodsField(), Qt::Key_Return);
    }
    // A person at the keyboard.
    void typeSlowly(const QString& text)
    {
        step = 250;
        type(goodsField(), text);
    }
    void key(Qt::Key k) { QTest::keyClick(&goodsField(), k); }

    // The document's lines; an empty grid holds one blank row.
    std::vector<QStringList> lines() const
    {
        std::vector<QStringList> rows = gridModel<StringGridModel>(window(), "LinesGrid").rows();
        // Drops the blank row, so that lines().empty() means a document without goods.
        std::erase(rows, QStringList{});
        return rows;
    }
    std::vector<QStringList> listed() const
    {
        return gridModel<StringGridModel>(window(), "MatchesGrid").rows();
    }
    bool listShown() const { return child<QTableView>(window(), "MatchesGrid").isVisible(); }

    // The movements of the log, as code, kind, change, before, after, price.
    std::vector<QStringList> movements() const
    {
        std::vector<QStringList> out;
        const auto all = state->storage().readMovements();
        // A log that cannot be read is recorded as a failure, and value_or() then lets the
        // function return an empty list instead of using a missing value.
        EXPECT_TRUE(all);
        for (const Movement& m : all.value_or(std::vector<Movement>{}))
            out.push_back({m.code, m.kind, m.change, m.before, m.after, m.price});
        return out;
    }
};

} // namespace

TEST_F(ReceivingScanTest, ScansPutGoodsInAndTheSameScanAgainRaisesItsLine)
{
    inWindow([&](QDialog& d) {
        scan(MilkEan);
        EXPECT_EQ(lines(), (std::vector<QStringList>{{"2", "Молоко 3,2%", "1", "6", "6"}}));
        EXPECT_EQ(goodsField().text(), "");
        // From here to the next check, curd gets its first piece and milk its second; "сы" is
        // dropped and milk reaches 3; "3*" makes the next scan count for three, so curd goes from
        // 1 to 4. The sums are 3 x 6 = 18 and 4 x 11 = 44.
        scan(CurdEan);
        scan(MilkEan);
        // Other text typed before a scan gives way to it; a quantity typed before a scan counts for it.
        typeSlowly("сы");
        scan(MilkEan);
        typeSlowly("3*");
        scan(CurdEan);
        EXPECT_EQ(lines(), (std::vector<QStringList>{{"2", "Молоко 3,2%", "3", "6", "18"},
                                                     {"4", "Творог", "4", "11", "44"}}));
        // A line at another price is a line of its own; a scan at the same price raises it.
        type(child<QLineEdit>(d, "PriceEdit"), "6,5");
        scan(MilkEan);
        // The price is typed again for the second scan. Both scans at 6,5 meet in one line of 2 x
        // 6,5 = 13, and the milk line at 6 stays as it was.
        type(child<QLineEdit>(d, "PriceEdit"), "6,5");
        scan(MilkEan);
        EXPECT_EQ(lines(), (std::vector<QStringList>{{"2", "Молоко 3,2%", "3", "6", "18"},
                                                     {"4", "Творог", "4", "11", "44"},
                                                     {"2", "Молоко 3,2%", "2", "6,5", "13"}}));
        // 18 + 44 + 13.
        EXPECT_EQ(child<QLabel>(d, "TotalValue").text(), QStringLiteral("75 грн."));
        child<QComboBox>(d, "SupplierBox").setCurrentText(QStringLiteral("Ромашка"));
        click(d, "PostButton");
    });
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Документ прихода № 1 проведён")});
    ui.verifyAllUsed();
    chooseCategory(Dairy);
    // Listed by name: Молоко 2,5%, Молоко 3,2%, Сыр, Творог.
    EXPECT_EQ(goodsColumn(2), (QStringList{"0", "9", "10", "6"}));
    // One movement for each line of the document, in its order. The second milk line starts from
    // the 7 that the first one left.
    EXPECT_EQ(movements(), (std::vector<QStringList>{{"2", "приход", "3", "4", "7", "6"},
                                                     {"4", "приход", "4", "2", "6", "11"},
                                                     {"2", "приход", "2", "7", "9", "6,5"}}));
}

TEST_F(ReceivingScanTest, APersonTypesAPartOfANameOrACodeAndChoosesFromTheList)
{
    inWindow([&](QDialog&) {
        // Two names contain this text, whatever the case of the letters. Cheese and curd are not
        // matched, although their category has the same name, and the list waits for Enter before
        // it appears.
        typeSlowly("молоко");
        EXPECT_FALSE(listShown());
        key(Qt::Key_Return);
        ASSERT_TRUE(listShown());
        EXPECT_EQ(listed(), (std::vector<QStringList>{{"2", "Молоко 3,2%", "4", "6"},
                                                      {"3", "Молоко 2,5%", "0", "5,5"}}));
        EXPECT_TRUE(lines().empty());
        // There are two matches, so two steps down end on the second, and Enter takes code 3.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        EXPECT_FALSE(listShown());
        // Up past the top stays on the first; Escape closes the list and leaves the window open.
        typeSlowly("2*моло");
        key(Qt::Key_Return);
        key(Qt::Key_Up);
        key(Qt::Key_Escape);
        EXPECT_FALSE(listShown());
        EXPECT_TRUE(window().isVisible());
        // The text survives Escape, so Enter brings the list back, and the quantity of 2 typed
        // with it still counts: item 2 goes in as 2 x 6 = 12.
        key(Qt::Key_Return);
        key(Qt::Key_Up);
        key(Qt::Key_Return);
        // A typed code and a whole name name one goods item at once.
        typeSlowly("5");
        key(Qt::Key_Return);
        typeSlowly("сыр");
        key(Qt::Key_Return);
        // A code wins over a part of a name: "3" also occurs in "Молоко 3,2%", yet it names item 3
        // and raises that line from 1 to 2.
        typeSlowly("3");
        key(Qt::Key_Return);
        EXPECT_EQ(lines(), (std::vector<QStringList>{{"3", "Молоко 2,5%", "2", "5,5", "11"},
                                                     {"2", "Молоко 3,2%", "2", "6", "12"},
                                                     {"5", "Батон", "1", "2", "2"},
                                                     {"1", "Сыр", "1", "9", "9"}}));
    });
    EXPECT_EQ(ui.messages(), QStringList{});
    ui.verifyAllUsed();
}

TEST_F(ReceivingScanTest, WhatNamesNoGoodsIsSaidAndAddsNoLine)
{
    struct Case
    {
        QString text;
        // Chooses between a scanner's speed and a person's, as some of the texts are to be tried
        // one way and some the other.
        bool scanned;
        QString message;
    };
    // Two of the long numbers have a wrong last digit: 4601234567890 should end in 3, and
    // 4006381333905 in 0. The second is typed slowly, so the digit is checked without a scanner
    // too. 2000000000008 is correct but belongs to no goods, and so gets the other message. Code 6
    // is one past the five goods.
    const std::vector<Case> cases{
        {QStringLiteral("нет такого"), false, QStringLiteral("Товар «нет такого» не найден")},
        {QStringLiteral("4601234567890"), true,
         QStringLiteral("Штрихкод 4601234567890 считан с ошибкой: не сходится контрольная цифра. "
                        "Отсканируйте его ещё раз.")},
        {QStringLiteral("4006381333905"), false,
         QStringLiteral("Штрихкод 4006381333905 считан с ошибкой: не сходится контрольная цифра. "
                        "Отсканируйте его ещё раз.")},
        {QStringLiteral("2000000000008"), true, QStringLiteral("Товар «2000000000008» не найден")},
        {QStringLiteral("0*сыр"), false, QStringLiteral("Количество должно быть от 1 до 99999")},
        {QStringLiteral("3*"), false,
         QStringLiteral("После «3*» наберите штрихкод, код или название товара")},
        {QStringLiteral("6"), false, QStringLiteral("Товар «6» не найден")},
    };
    inWindow([&](QDialog&) {
        for (const Case& c : cases) {
            // Removes what the case before may have left in the field, which would otherwise join
            // the next text.
            goodsField().clear();
            if (c.scanned) {
                scan(c.text);
            } else {
                typeSlowly(c.text);
                key(Qt::Key_Return);
            }
            // With no message at all, value() gives an empty string instead of reading out of
            // range, and the comparison fails in the ordinary way.
            EXPECT_EQ(ui.messages().value(ui.messages().size() - 1), c.message) << c.text.toStdString();
            EXPECT_TRUE(lines().empty()) << c.text.toStdString();
        }
    });
    // Comparing the last message alone would miss a case that spoke twice; the count rules that
    // out.
    EXPECT_EQ(ui.messages().size(), qsizetype(cases.size()));
    ui.verifyAllUsed();
}

TEST_F(ReceivingScanTest, ANewItemEnteredFromTheDocumentComesInWithItsLine)
{
    // Chosen in the main window beforehand, because the document's category box is expected to
    // start from it.
    chooseCategory(Dairy);
    const GoodsItem typed = goods(Bread, QStringLiteral("Бородинский"), "0", "4", "3,6", "2,9");
    inWindow([&](QDialog& d) {
        auto& categories = child<QComboBox>(d, "CategoryBox");
        EXPECT_EQ(categories.currentData().toString(), Dairy);
        categories.setCurrentIndex(categories.findData(Bread));
        ASSERT_EQ(categories.currentText(), Bread);
        // A line that is there before the new item is entered, to show that the entry leaves it
        // alone.
        scan(MilkEan);
        type(child<QLineEdit>(d, "QtyEdit"), "12");
        // A second modal window over the first. Its handler is set inside the outer one, before
        // the click that opens it.
        ui.whileModal([&](QDialog& entry) {
            EXPECT_EQ(entry.windowTitle(), QStringLiteral("Новый товар"));
            EXPECT_EQ(child<QLineEdit>(entry, "Edit6").text(), "0");
            typeGoods(entry, typed);
            click(entry, "BitBtn1");
        });
        click(d, "NewGoodsButton");
        // The new item takes the next code, 6, and the quantity typed in the document: 12 x 2,9 =
        // 34,8.
        EXPECT_EQ(lines(), (std::vector<QStringList>{{"2", "Молоко 3,2%", "1", "6", "6"},
                                                     {"6", "Бородинский", "12", "2,9", "34,8"}}));
        // The search has the new item: its name raises its line.
        typeSlowly("бород");
        // One more piece for the new line, so 13 of it are posted.
        key(Qt::Key_Return);
        child<QComboBox>(d, "SupplierBox").setCurrentText(QStringLiteral("Хлебзавод"));
        click(d, "PostButton");
        // Entering goods is not offered on a posted document.
        EXPECT_FALSE(child<QPushButton>(d, "NewGoodsButton").isEnabled());
    });
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Документ прихода № 1 проведён")});
    ui.verifyAllUsed();
    // The main window still shows its own category.
    EXPECT_EQ(state->CurrentCategory, Dairy);
    EXPECT_EQ(goodsColumn(1).size(), 4);
    // Reads the data from disk again, so the checks below hold for what was saved and not just for
    // what was in memory.
    restart();
    // Goods sit in the table at their codes, from 1, and the count is one above the last code: six
    // goods give 7, and index 6 may be read.
    ASSERT_GE(state->GoodsCount, 7);
    const GoodsItem& added = state->GoodsTable[6];
    EXPECT_EQ(added.Name, QStringLiteral("Бородинский"));
    EXPECT_EQ(added.Category, Bread);
    EXPECT_EQ(added.Qty, "13");
    // The new item has a single movement, from 0 to 13: its stock comes from the posted document,
    // not from its entry.
    EXPECT_EQ(movements(), (std::vector<QStringList>{{"2", "приход", "1", "4", "5", "6"},
                                                     {"6", "приход", "13", "0", "13", "2,9"}}));
}

TEST_F(ReceivingScanTest, ANewItemNeedsACategoryAndAnEntryLeftAddsNoLine)
{
    inWindow([&](QDialog& d) {
        // With no category selected the button must answer with a message and open no entry
        // window, so no handler is set for one here.
        child<QComboBox>(d, "CategoryBox").setCurrentIndex(-1);
        click(d, "NewGoodsButton");
        child<QComboBox>(d, "CategoryBox").setCurrentIndex(0);
        // Leaves the entry without saving; the document must then stay empty.
        ui.whileModal([&](QDialog& entry) { click(entry, "BitBtn2"); });
        click(d, "NewGoodsButton");
        EXPECT_TRUE(lines().empty());
    });
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Выберите категорию нового товара")});
    // Still the count for the five goods of SetUp, so the abandoned entry added nothing to the
    // table.
    EXPECT_EQ(state->GoodsCount, 6);
    ui.verifyAllUsed();
}
