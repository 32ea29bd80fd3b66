/*
 * Tests the till, which takes goods from a barcode scanner or from a person typing, collects them
 * in state->Receipt and sells them with F12. What tells the two apart is the time between keys, so
 * the fixture puts its own clock into the till: scan() lets 3 ms pass at a read, typeSlowly() 250.
 * Keys go to the widget that has the focus. Results are checked in the till's grids and labels, in
 * the state and in the files, and one sale is repeated through the main window to compare the
 * files.
 */
#include "barcodes/barcode_commands.h"
#include "barcodes/barcode_file.h"
#include "catalog/goods_commands.h"
#include "common/string_grid.h"
#include "sales/receipt_number.h"
#include "sales/receipt_window.h"
#include "stock/movement_log.h"
#include "store/goods_file.h"
#include "store/movement.h"
#include "store/sales_journal.h"
#include "support/app_test.h"
#include "support/file_size_limit.h"
#include "till/till_window.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QString Dairy = QStringLiteral("Молоко");
// Both codes are valid EAN-13. For this one 4+0+2+4+6+8 = 24 and 3 × (6+1+3+5+7+9) = 93 make 117,
// and 3 more reach 120, so the last digit is 3.
const QString MilkEan = QStringLiteral("4601234567893");
const QString CurdEan = QStringLiteral("4006381333931");

// The program over six dairy goods, with the till open. Listed by name: Айран (3), Кефир (2),
// Молоко 3,2% (4), Сметана (6), Сыр (1), Творог 9% (5). The milk and the curd have barcodes.
class TillWindowTest : public AppTest
{
protected:
    // The time the till sees, in milliseconds. It moves by step at a read and by the jumps added
    // in tests, so the measured gaps between keys do not depend on how fast the machine runs.
    qint64 ticks = 0;
    qint64 step = 3; // milliseconds between two reads of the till's clock: a scanner's speed

    void SetUp() override
    {
        writeTree({{0, Dairy}});
        writeShop();
        startTill();
    }

    // Codes are given in this order, from 1 to 6. Kept apart from SetUp so that a test can put the
    // same goods back and sell them a second way.
    void writeShop() const
    {
        writeGoods({goods(Dairy, QStringLiteral("Сыр"), "10", "12,5", "11", "9"),
                    goods(Dairy, QStringLiteral("Кефир"), "4", "12,5", "11,5", "7"),
                    goods(Dairy, QStringLiteral("Айран"), "2", "7", "", "5"),
                    goods(Dairy, QStringLiteral("Молоко 3,2%"), "20", "8,4", "8", "6,1"),
                    goods(Dairy, QStringLiteral("Творог 9%"), "6", "15,9", "14", "11"),
                    goods(Dairy, QStringLiteral("Сметана"), "5", "9,99", "9", "7")});
    }

    void startTill()
    {
        ASSERT_TRUE(start());
        main().show();
        // attach() returns an empty optional on success, so a value here means the barcode was
        // refused.
        ASSERT_FALSE(barcodes::attach(*state, 4, MilkEan));
        ASSERT_FALSE(barcodes::attach(*state, 5, CurdEan));
        // The reading itself moves the clock. It is set before N21 opens the till, so the first
        // key is already timed by it.
        till().setTicks([this] { return ticks += step; });
        child<QAction>(main(), "N21").trigger();
    }

    TillWindow& till() const { return windows->till(); }
    QLineEdit& input() const { return child<QLineEdit>(till(), "Edit1"); }
    QLineEdit& received() const { return child<QLineEdit>(till(), "Edit2"); }
    QString label(const char* name) const { return child<QLabel>(till(), name).text(); }

    // A scanner: the code's keys a few milliseconds apart into whatever has the focus, then the key
    // it ends with.
    void scan(const QString& code, Qt::Key end = Qt::Key_Return)
    {
        step = 3;
        // A long gap comes first, so that keys sent earlier are not taken for the beginning of
        // this code.
        ticks += 1000;
        QWidget* focused = till().focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClicks(focused, code, Qt::NoModifier, 1);
        // Qt::Key_unknown stands for a scanner that sends no end key. The focus is asked for
        // again, since it may have moved while the code was coming in.
        if (end != Qt::Key_unknown)
            QTest::keyClick(till().focusWidget(), end);
    }
    // A person at the keyboard.
    void typeSlowly(const QString& text)
    {
        step = 250;
        type(*till().focusWidget(), text);
    }
    void key(Qt::Key k) { QTest::keyClick(till().focusWidget(), k); }

    std::vector<QStringList> receiptRows() const
    {
        return gridModel<StringGridModel>(till(), "StringGrid1").rows();
    }
    std::vector<QStringList> listed() const
    {
        return gridModel<StringGridModel>(till(), "StringGrid2").rows();
    }
};

TEST_F(TillWindowTest, OpensFromTheMainMenuWithTheFocusInTheInputLine)
{
    EXPECT_TRUE(till().isVisible());
    EXPECT_EQ(till().windowTitle(), "Касса");
    EXPECT_EQ(till().focusWidget(), &input());
    for (const auto& [name, text] :
         std::vector<std::pair<const char*, const char*>>{{"BitBtn1", "Продать (F12)"},
                                                          {"BitBtn2", "Количество (F4)"},
                                                          {"BitBtn3", "Удалить строку (F8)"},
                                                          {"BitBtn4", "Отменить чек (F9)"},
                                                          {"BitBtn5", "Товарный чек (F11)"}})
        EXPECT_EQ(child<QPushButton>(till(), name).text(), QString::fromUtf8(text));
    EXPECT_FALSE(child<QPushButton>(till(), "BitBtn5").isEnabled());
}

TEST_F(TillWindowTest, AScanPutsTheGoodsInAndTheSameScanAgainRaisesItsLine)
{
    scan(MilkEan);
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"4", "Молоко 3,2%", "1", "8,4", "8,4"}}));
    EXPECT_EQ(input().text(), "");
    scan(MilkEan);
    scan(CurdEan);
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"4", "Молоко 3,2%", "2", "8,4", "16,8"},
                                                       {"5", "Творог 9%", "1", "15,9", "15,9"}}));
    EXPECT_EQ(state->Receipt.size(), 2u);
    // 16,8 + 15,9 = 32,7. The received amount follows the total until the cashier types another,
    // so the change is 0.
    EXPECT_EQ(label("Label2"), "32,7");
    EXPECT_EQ(received().text(), "32,7");
    EXPECT_EQ(label("Label3"), "0");
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(TillWindowTest, AScanEndsWithEnterTabOrAPauseWhereverTheFocusIs)
{
    // Tab would normally move the focus on; as the end of a scan it leaves the focus in the input
    // line.
    scan(MilkEan, Qt::Key_Tab);
    EXPECT_EQ(till().focusWidget(), &input());
    scan(CurdEan, Qt::Key_unknown);
    EXPECT_EQ(state->Receipt.size(), 1u); // not before the scanner has paused
    // The jump makes the pause on the till's clock, but the till has to notice it while events are
    // handled. The loop gives it up to 100 × 20 ms, two seconds, and ends as soon as the second
    // line is there.
    ticks += 1000;
    for (int i = 0; i < 100 && state->Receipt.size() < 2; ++i)
        QTest::qWait(20);
    // An ASSERT, because Receipt[1] is read next.
    ASSERT_EQ(state->Receipt.size(), 2u);
    EXPECT_EQ(state->Receipt[1].Name, "Творог 9%");

    // In the received amount: the scan leaves the amount as it was.
    key(Qt::Key_F5);
    ASSERT_EQ(till().focusWidget(), &received());
    received().clear();
    typeSlowly("50");
    // Coming back to the till keeps the amount while the receipt stays as it was.
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(&till(), &activated);
    EXPECT_EQ(received().text(), "50");
    // 50 - (8,4 + 15,9) = 25,7.
    EXPECT_EQ(label("Label3"), "25,7");
    scan(MilkEan);
    EXPECT_EQ(state->Receipt[0].Qty, "2");
    // A scan made in the amount field still adds its goods and brings the focus back to the input
    // line.
    EXPECT_EQ(till().focusWidget(), &input());
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(TillWindowTest, AQuantityTypedBeforeAScanCountsAndOtherTextGivesWay)
{
    // A quantity with "*" is kept for the scan that follows: 3 × 15,9 = 47,7. Unfinished search
    // text such as "мол" is dropped, and the scan counts as one piece.
    typeSlowly("3*");
    scan(CurdEan);
    typeSlowly("мол");
    scan(MilkEan);
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"5", "Творог 9%", "3", "15,9", "47,7"},
                                                       {"4", "Молоко 3,2%", "1", "8,4", "8,4"}}));
}

TEST_F(TillWindowTest, APersonTypesAPartOfANameOrACodeAndChoosesFromTheList)
{
    // Letter case does not matter. With a single match, Enter takes it at once.
    typeSlowly("КЕФ");
    EXPECT_EQ(listed(), (std::vector<QStringList>{{"2", "Кефир", "4", "12,5"}}));
    key(Qt::Key_Return);
    // Two pieces of the goods with code 1: 2 × 12,5 = 25.
    typeSlowly("2*1");
    key(Qt::Key_Return);

    // Two goods contain "мо": Enter shows them, Down and Enter take the second.
    typeSlowly("мо");
    EXPECT_EQ(listed(), (std::vector<QStringList>{{"4", "Молоко 3,2%", "20", "8,4"}}));
    input().clear();
    typeSlowly("с");
    EXPECT_EQ(listed().size(), 2u); // Сыр, Сметана; "Творог" has no "с"
    // With more than one match Enter adds nothing and leaves the list open for a choice, so the
    // receipt still has two lines.
    key(Qt::Key_Return);
    EXPECT_EQ(state->Receipt.size(), 2u);
    EXPECT_TRUE(child<QTableView>(till(), "StringGrid2").isVisible());
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"2", "Кефир", "1", "12,5", "12,5"},
                                                       {"1", "Сыр", "2", "12,5", "25"},
                                                       {"6", "Сметана", "1", "9,99", "9,99"}}));
    EXPECT_FALSE(child<QTableView>(till(), "StringGrid2").isVisible());

    typeSlowly("шоколад");
    key(Qt::Key_Return);
    EXPECT_EQ(ui.messages(), QStringList{"Товар «шоколад» не найден"});
    // With text in the input line Escape clears it and the till stays open. With an empty line it
    // closes the till, as the last test shows.
    key(Qt::Key_Escape);
    EXPECT_EQ(input().text(), "");
    EXPECT_TRUE(till().isVisible());
}

TEST_F(TillWindowTest, GoodsEditedOrDeletedElsewhereAreFoundAsTheyAreOnceTheTillIsActiveAgain)
{
    // GoodsTable is indexed by the goods code. These changes go past the till, which picks them up
    // when its window is activated.
    GoodsItem renamed = state->GoodsTable[2];
    renamed.Name = QStringLiteral("Кефир обезжиренный");
    goodscommands::editGoods(*state, 2, renamed, clock.now());
    goodscommands::deleteGoods(*state, 1);
    goodscommands::addGoods(*state, goods(Dairy, QStringLiteral("Сырок"), "3", "4,5"));
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(&till(), &activated);

    typeSlowly("обезж");
    EXPECT_EQ(listed(), (std::vector<QStringList>{{"2", "Кефир обезжиренный", "4", "12,5"}}));
    input().clear();
    typeSlowly("сыр");
    // The new goods get code 7 although code 1 has just been freed, so the number of deleted goods
    // does not come to mean something else.
    EXPECT_EQ(listed(), (std::vector<QStringList>{{"7", "Сырок", "3", "4,5"}}));
    input().clear();
    typeSlowly("1");
    key(Qt::Key_Return);
    EXPECT_EQ(ui.messages(), QStringList{"Товар «1» не найден"});
    EXPECT_TRUE(state->Receipt.empty());
}

// What another till changes comes into the state while the till is active: the list below the input
// shows it at once, keeping the row the cashier moved to.
TEST_F(TillWindowTest, GoodsChangedAtAnotherTillAreListedAtOnce)
{
    typeSlowly("кеф");
    EXPECT_EQ(listed(), (std::vector<QStringList>{{"2", "Кефир", "4", "12,5"}}));
    state->GoodsTable[2].Qty = "3";
    GoodsItem added = goods(Dairy, QStringLiteral("Кефир 1%"), "9", "11");
    // The next code equals GoodsCount, here 7, and is also the index push_back fills. Code, table
    // and count must move together, or looking goods up by code would hit the wrong entry.
    added.Code = QString::number(state->GoodsCount);
    state->GoodsTable.push_back(added);
    ++state->GoodsCount;
    till().goodsChanged();
    EXPECT_EQ(listed(),
              (std::vector<QStringList>{{"2", "Кефир", "3", "12,5"}, {"7", "Кефир 1%", "9", "11"}}));
    // Down moves to the second row. The refresh that follows must keep that row, because Enter
    // would otherwise take "Кефир" and not "Кефир 1%".
    key(Qt::Key_Down);
    state->GoodsTable[7].Qty = "8";
    till().goodsChanged();
    EXPECT_EQ(listed()[1], (QStringList{"7", "Кефир 1%", "8", "11"}));
    key(Qt::Key_Return);
    ASSERT_EQ(state->Receipt.size(), 1u);
    EXPECT_EQ(state->Receipt[0].Name, QStringLiteral("Кефир 1%"));
}

TEST_F(TillWindowTest, KeysAsFastAsAScannersAreListedOnceTheyPause)
{
    step = 3;
    ticks += 1000;
    type(input(), QStringLiteral("мол"));
    // Keys this fast might be the start of a barcode, so no list is shown yet. After a pause
    // without an end key they turn out to be ordinary text and are searched for.
    EXPECT_FALSE(child<QTableView>(till(), "StringGrid2").isVisible());
    ticks += 1000;
    // Waits as in the scan without an end key: the jump sets the clock, and the loop lets the till
    // act on it.
    for (int i = 0; i < 100 && !child<QTableView>(till(), "StringGrid2").isVisible(); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(child<QTableView>(till(), "StringGrid2").isVisible());
    EXPECT_EQ(listed(), (std::vector<QStringList>{{"4", "Молоко 3,2%", "20", "8,4"}}));
    EXPECT_TRUE(state->Receipt.empty());
}

TEST_F(TillWindowTest, AMisreadBarcodeIsSaidAndAnUnknownOneIsAttachedToChosenGoods)
{
    // The milk's code with its last digit read as 0 where 3 is due. The till reports a misreading
    // and does not offer to attach the code.
    scan(QStringLiteral("4601234567890"));
    EXPECT_EQ(ui.messages(), QStringList{"Штрихкод 4601234567890 считан с ошибкой: не сходится контрольная "
                                         "цифра. Отсканируйте его ещё раз."});
    EXPECT_TRUE(state->Receipt.empty());

    // Both the answer and the dialog's handler are queued before the scan, which asks the question
    // and then opens the dialog.
    ui.answer(true);
    ui.whileModal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Привязать штрихкод 4620000000013");
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("айр"));
        // "айр" matches one goods, so Enter in the search field is enough to choose it.
        QTest::keyClick(&child<QLineEdit>(d, "Edit1"), Qt::Key_Return);
    });
    scan(QStringLiteral("4620000000013"));
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              QStringList{"Штрихкод 4620000000013 не найден. Привязать к товару?"});
    EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("4620000000013")), 3);
    // The file is in order of goods code, so the barcode attached last comes first.
    EXPECT_EQ(readFile(barcodefile::FileName),
              "SKLXBARCODES 1\n3 4620000000013\n4 4601234567893\n5 4006381333931\n");
    // Attaching also puts the goods into the receipt, so the cashier need not scan again; the next
    // scan raises the line to 2.
    ASSERT_EQ(receiptRows(), (std::vector<QStringList>{{"3", "Айран", "1", "7", "7"}}));
    scan(QStringLiteral("4620000000013"));
    EXPECT_EQ(state->Receipt[0].Qty, "2");
}

TEST_F(TillWindowTest, KeysChangeTheQuantityRemoveALineAndCancelTheReceipt)
{
    scan(MilkEan);
    scan(CurdEan);
    // F4 takes the number in the input line as the quantity of the current line, which is the one
    // added last: 4 × 15,9 = 63,6.
    typeSlowly("4");
    key(Qt::Key_F4);
    EXPECT_EQ(state->Receipt[1].Qty, "4");
    EXPECT_EQ(state->Receipt[1].Sum, "63,6");
    // Up moves from the second line to the first, so F8 asks about the milk and the curd stays.
    key(Qt::Key_Up);
    ui.answer(true);
    key(Qt::Key_F8);
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"5", "Творог 9%", "4", "15,9", "63,6"}}));
    ui.answer(false);
    key(Qt::Key_F9);
    EXPECT_EQ(state->Receipt.size(), 1u);
    ui.answer(true);
    key(Qt::Key_F9);
    EXPECT_TRUE(state->Receipt.empty());
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              (QStringList{"Вы действительно хотите удалить данную запись?",
                           "Вы действительно хотите удалить данный чек?",
                           "Вы действительно хотите удалить данный чек?"}));
    // With an empty receipt F12 gives a message and does not even create the sales journal.
    key(Qt::Key_F12);
    EXPECT_EQ(ui.messages(), QStringList{"В чеке нет товаров"});
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
}

TEST_F(TillWindowTest, FiveGoodsSoldByKeyboardLeaveTheFilesOfTheSameSaleThroughTheReceipt)
{
    // Two scans (one of three), a part of a name, a code and a name, the amount received and F12.
    scan(MilkEan);
    typeSlowly(QStringLiteral("3*"));
    scan(CurdEan);
    typeSlowly(QStringLiteral("кеф"));
    key(Qt::Key_Return);
    typeSlowly(QStringLiteral("1"));
    key(Qt::Key_Return);
    typeSlowly(QStringLiteral("смет"));
    key(Qt::Key_Return);
    key(Qt::Key_F5);
    typeSlowly(QStringLiteral("100"));
    key(Qt::Key_F12);
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_TRUE(state->Receipt.empty());
    // 8,4 + 47,7 + 12,5 + 12,5 + 9,99 = 91,09, and 100 - 91,09 = 8,91.
    EXPECT_EQ(label("Label4"), "Продано на сумму 91,09, получено 100, сдача 8,91");
    // The bytes are kept now because the second sale writes to the same files.
    const QByteArray tillGoods = readFile(goodsfile::FileName);
    const QByteArray tillJournal = readFile(salesjournal::FileName);
    // One journal record for a receipt line, whatever its quantity.
    ASSERT_EQ(tillJournal.size(), 5 * 97);
    const QByteArray tillNumber = readFile(receiptnumber::FileName);
    // The movements alike but for the time of day, which the till's clock steps at every key.
    const auto movements = [this] {
        std::vector<Movement> logged = state->storage().readMovements().value_or(std::vector<Movement>());
        for (Movement& m : logged)
            m.time.clear();
        return logged;
    };
    const std::vector<Movement> tillMovements = movements();
    ASSERT_EQ(tillMovements.size(), 5u);

    // The same sale through "Продать", "Подготовка к продаже" and "Чек", from the same files.
    stop();
    writeShop();
    for (const QString& name : {salesjournal::FileName, movementlog::FileName, receiptnumber::FileName})
        ASSERT_TRUE(QFile::remove(path(name)));
    ASSERT_TRUE(start());
    main().show();
    chooseCategory(Dairy);
    // Rows of the main list, which is in order of name, with quantities: milk, curd, kefir, cheese
    // and sour cream, in the order the till received them, since the journals are compared byte
    // for byte.
    const std::vector<std::pair<int, QString>> lines = {{3, "1"}, {6, "3"}, {2, "1"}, {5, "1"}, {4, "1"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        clickRow(lines[i].first);
        ui.whileModal([qty = lines[i].second](QDialog& d) {
            child<QLineEdit>(d, "Edit1").setText(qty);
            click(d, "BitBtn1");
        });
        // The receipt is committed with BitBtn1 after the last goods; before that BitBtn2 leaves
        // it open for further lines.
        const bool last = i + 1 == lines.size();
        ui.whileModal([last](QDialog& receipt) { click(receipt, last ? "BitBtn1" : "BitBtn2"); });
        click(main(), "BitBtn3");
    }
    EXPECT_TRUE(ui.errors().isEmpty());
    EXPECT_EQ(readFile(goodsfile::FileName), tillGoods);
    EXPECT_EQ(readFile(salesjournal::FileName), tillJournal);
    EXPECT_EQ(readFile(receiptnumber::FileName), tillNumber);
    EXPECT_EQ(movements(), tillMovements);
}

TEST_F(TillWindowTest, ASaleLowersTheStockRefreshesTheMainListAndOffersItsSlip)
{
    chooseCategory(Dairy);
    scan(MilkEan);
    // Nothing sold yet: no slip to print.
    EXPECT_FALSE(child<QPushButton>(till(), "BitBtn5").isEnabled());
    key(Qt::Key_F12);
    // In order of name; the milk, third, went from 20 to 19.
    EXPECT_EQ(goodsColumn(2), (QStringList{"2", "4", "19", "5", "10", "6"}));
    EXPECT_EQ(
        readFile(salesjournal::FileName),
        salesjournal::encodeRecord({"21.12.2024", Dairy, "Молоко 3,2%", "1", "8,4", "8,4", "4", "6,1"}));

    int slips = 0;
    QObject::connect(&till(), &TillWindow::slipRequested, [&] { ++slips; });
    EXPECT_TRUE(child<QPushButton>(till(), "BitBtn5").isEnabled());
    // The slip is printed to a file in the data folder, so the test can see that something was
    // written.
    const QString pdf = state->dataPath(QStringLiteral("slip.pdf"));
    ui.printToPdf(pdf);
    key(Qt::Key_F11);
    EXPECT_EQ(slips, 1);
    // The sale emptied the receipt, so the slip has to rely on the copy kept in lastSold with its
    // date and number.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The slip prints what the sale left as the receipt sold last.
    EXPECT_EQ(state->lastSold.lines, (std::vector<ReceiptLine>{{"4", "Молоко 3,2%", "1", "8,4", "8,4"}}));
    EXPECT_EQ(state->lastSold.date, "21.12.2024");
    EXPECT_EQ(state->lastSold.number, 1);
}

TEST_F(TillWindowTest, AWriteFailingPartWayLeavesTheLinesNotSold)
{
    chooseCategory(Dairy);
    typeSlowly("1");
    key(Qt::Key_Return);
    scan(MilkEan);
    {
        // Room for the record of code 1 and one journal record, not for the record of code 4.
        FileSizeLimit limit(200);
        key(Qt::Key_F12);
    }
    EXPECT_EQ(ui.errors(),
              QStringList{"Продажа остановлена на строке 2 чека: Ошибка ввода-вывода: не удалось "
                          "записать файл Base.db. Строки до неё проданы и убраны из чека."});
    // The cheese, sold before the failure, has left the receipt; the milk remains and can be sold
    // again without charging the cheese twice.
    EXPECT_EQ(receiptRows(), (std::vector<QStringList>{{"4", "Молоко 3,2%", "1", "8,4", "8,4"}}));
    EXPECT_EQ(label("Label2"), "8,4");
    // Cheese went from 10 to 9 while milk is still 20, and the journal has one record. Stock and
    // journal therefore agree on what was sold.
    EXPECT_EQ(goodsColumn(2), (QStringList{"2", "4", "20", "5", "9", "6"}));
    EXPECT_EQ(readFile(salesjournal::FileName).size(), salesjournal::RecordSize);
    // No "Продано" text appears, since the receipt was not sold as a whole.
    EXPECT_EQ(label("Label4"), "");
}

TEST_F(TillWindowTest, LinesLeftInTheTillWaitInTheReceiptOfTheMainWindow)
{
    scan(MilkEan);
    // The input line is empty after a scan, so Escape closes the till. The line stays in the
    // state's receipt, which the main window's receipt shows too.
    key(Qt::Key_Escape);
    EXPECT_FALSE(till().isVisible());
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn7").isVisible());
    click(main(), "BitBtn7");
    EXPECT_EQ(gridModel<StringGridModel>(windows->receipt(), "StringGrid1").rows(),
              (std::vector<QStringList>{{"4", "Молоко 3,2%", "1", "8,4", "8,4"}}));
}

} // namespace
