/*
 * Drives the window for the barcodes of one goods item through the real application, on data files
 * written before it starts. A helper picks a goods row, triggers the context menu entry and hands
 * the open dialog to the test's lambda, which types, clicks and checks the labels. The questions
 * and messages shown are read from the fake interaction once the dialog has closed. The barcode
 * file and the in-memory state are then compared with what the dialog reported.
 */
#include "barcodes/barcode_commands.h"
#include "barcodes/barcode_file.h"
#include "barcodes/barcodes_window.h"
#include "support/app_test.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The first twelve digits of 4006381333932, weighted 1 and 3 in turn, sum to 89, so the check
// digit has to be 1; the final 2 makes it a misread.
const QString Misread =
    QStringLiteral("Штрихкод 4006381333932 считан или набран с ошибкой: неверная контрольная "
                   "цифра. Отсканируйте или наберите его ещё раз");

QStringList listed(const QDialog& window)
{
    // Each row is the barcode, three spaces and its kind, so comparing rows checks the recognised
    // kind as well as the order.
    QStringList rows;
    const QListWidget& list = child<QListWidget>(window, "ListBox1");
    for (int i = 0; i < list.count(); ++i)
        rows << list.item(i)->text();
    return rows;
}

class BarcodesWindowTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The files have to exist before start(), which loads them.
        writeTree({{0, QStringLiteral("Молочное")}});
        writeGoods({goods(QStringLiteral("Молочное"), QStringLiteral("Молоко 1л")),
                    goods(QStringLiteral("Молочное"), QStringLiteral("Кефир"))});
        // A line holds a goods code and a barcode. Codes count from 1 in the order of writeGoods,
        // so this barcode belongs to Кефир, code 2.
        writeFile(barcodefile::FileName, "SKLXBARCODES 1\n2 4006381333931\n");
        start();
        chooseCategory(QStringLiteral("Молочное"));
    }

    // Opens "Штрихкоды" from the goods list's context menu on a row and runs the action in it.
    void openOnRow(int row, const std::function<void(QDialog&)>& action)
    {
        clickRow(row);
        QAction* open = nullptr;
        for (QAction* a : child<QWidget>(main(), "StringGrid1").actions())
            if (a->text() == QStringLiteral("Штрихкоды…"))
                open = a;
        // ASSERT leaves this helper but not the calling test, so the checks after openOnRow still
        // run.
        ASSERT_NE(open, nullptr);
        // The handler is set before trigger(), which does not return until the modal dialog is
        // closed.
        ui.whileModal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Штрихкоды"));
            action(d);
        });
        open->trigger();
    }
};

} // namespace

TEST_F(BarcodesWindowTest, AScanIsAttachedListedAndStored)
{
    // Sorted by name: Кефир is row 1, Молоко 1л row 2.
    openOnRow(2, [&](QDialog& window) {
        EXPECT_EQ(child<QLabel>(window, "Label1").text(), QStringLiteral("Товар: Молоко 1л (код 1)"));
        EXPECT_EQ(listed(window), QStringList{});
        EXPECT_EQ(child<QLabel>(window, "Label3").text(),
                  QStringLiteral("Своих штрихкодов нет: на ценнике печатается код магазина 2000000000015"));
        QLineEdit& field = child<QLineEdit>(window, "Edit1");
        // A scanner types the digits and Enter.
        type(field, QStringLiteral("4006381333932"));
        // The refused text stays in the field for the user to see, hence the clear() before the
        // next scan.
        pressEnter(field);
        EXPECT_EQ(field.text(), QStringLiteral("4006381333932"));
        field.clear();
        type(field, QStringLiteral("73513537"));
        pressEnter(field);
        // Typed without a clear(): an accepted barcode empties the field, so the next scan does
        // not run on from 73513537.
        type(field, QStringLiteral("4006381333931"));
        pressEnter(field);
        field.clear();
        type(field, QStringLiteral("PLU-17"));
        // The button takes the same path as Enter. PLU-17 is no number with a check digit and is
        // kept as Code 128.
        click(window, "BitBtn1");
        EXPECT_EQ(listed(window),
                  (QStringList{QStringLiteral("73513537   EAN-8"), QStringLiteral("PLU-17   Code 128")}));
        EXPECT_TRUE(field.text().isEmpty());
    });
    // Two refusals and no word about the two accepted barcodes, in the order they were entered.
    EXPECT_EQ(ui.messages(),
              (QStringList{Misread,
                           QStringLiteral("Штрихкод 4006381333931 уже привязан к товару «Кефир» (код 2)")}));
    // The new lines of code 1 stand before the line of code 2 that was there first.
    EXPECT_EQ(readFile(barcodefile::FileName), "SKLXBARCODES 1\n1 73513537\n1 PLU-17\n2 4006381333931\n");
    EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("73513537")), 1);
}

TEST_F(BarcodesWindowTest, RemovesTheChosenBarcodeOnlyOnceConfirmed)
{
    openOnRow(1, [&](QDialog& window) {
        EXPECT_EQ(listed(window), QStringList{QStringLiteral("4006381333931   EAN-13")});
        // Nothing can be removed until a row of the list is chosen.
        EXPECT_FALSE(child<QPushButton>(window, "BitBtn2").isEnabled());
        child<QListWidget>(window, "ListBox1").setCurrentRow(0);
        // The first question is answered no and the row has to survive; the same click answered
        // yes removes it. That is why the question is expected twice below.
        ui.answer(false);
        click(window, "BitBtn2");
        EXPECT_EQ(listed(window).size(), 1);
        ui.answer(true);
        click(window, "BitBtn2");
        EXPECT_EQ(listed(window), QStringList{});
    });
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              QStringList(2, QStringLiteral("Удалить штрихкод 4006381333931 у товара «Кефир»?")));
    // The header line stays when the last barcode is gone.
    EXPECT_EQ(readFile(barcodefile::FileName), "SKLXBARCODES 1\n");
}

TEST_F(BarcodesWindowTest, MainMenuEntryAsksForAGoodsItemFirst)
{
    QAction& entry = child<QAction>(main(), "barcodesAction");
    // Row 0 stands for no goods row chosen, so the entry shows a message instead of the window.
    state->SelectedRow = 0;
    entry.trigger();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Выберите товар в списке")});
    clickRow(1);
    ui.whileModal([](QDialog& window) {
        EXPECT_EQ(child<QLabel>(window, "Label1").text(), QStringLiteral("Товар: Кефир (код 2)"));
    });
    entry.trigger();
}

TEST_F(BarcodesWindowTest, ListsEachBarcodeWithItsKind)
{
    // std::nullopt means the barcode was taken. This one is the shop's own code for goods 1, which
    // may also be attached explicitly and is then marked as such in the list.
    ASSERT_EQ(barcodes::attach(*state, 1, QStringLiteral("2000000000015")), std::nullopt);
    ASSERT_EQ(barcodes::attach(*state, 1, QStringLiteral("036000291452")), std::nullopt);
    BarcodesWindow window(*context, &main());
    ui.whileModal([](QDialog& d) {
        EXPECT_EQ(listed(d), (QStringList{QStringLiteral("2000000000015   EAN-13, код магазина"),
                                          QStringLiteral("036000291452   UPC-A")}));
        EXPECT_EQ(child<QLabel>(d, "Label3").text(),
                  QStringLiteral("На ценнике печатается первый штрихкод списка."));
        // No Enter follows, so the digits are not attached and merely fill the field for the
        // optional picture.
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("46012345"));
        if (qEnvironmentVariableIsSet("SKLADIX_KEEP_BARCODES"))
            d.grab().save(qEnvironmentVariable("SKLADIX_KEEP_BARCODES"));
    });
    window.openFor(1);
}
