/*
 * Drives the shop requisites window through the running program and judges it by what a user would
 * see and by what ends up on disk. A settings file with a section of its own is in place before
 * the start, so a test can compare bytes before and after. openAnd() runs the test's steps while
 * the modal window is open and reports whether they closed it; after a refused or failed save it
 * must still be open. Messages and errors gather in the shared ui object and are read once the
 * window is done.
 */
#include "settings/settings_file.h"
#include "slip/shop_settings.h"
#include "store/cp1251.h"
#include "support/app_test.h"
#include "support/file_size_limit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

class ShopDetailsTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The [Main] lines have nothing to do with the shop. They are there so that a save can be
        // checked for leaving them byte for byte, line ends included.
        writeFile(settingsfile::FileName, "[Main]\r\ncurrency=$\r\n");
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"))});
        ASSERT_TRUE(start());
    }

    static void setText(QDialog& d, const char* name, const QString& text)
    {
        auto* edit = &child<QLineEdit>(d, name);
        // The field may already show a saved value, and typing would otherwise be mixed with it.
        edit->clear();
        type(*edit, text);
    }

    // Opens the window from the main menu, lets `act` fill it and press its buttons; whether it closed.
    bool openAnd(const std::function<void(QDialog&)>& act)
    {
        bool closed = false;
        // Set before the trigger, because the modal window runs inside trigger(); closed has its
        // value by the time that call returns.
        ui.whileModal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Реквизиты магазина");
            act(d);
            // Read straight after the test's steps, while the handler is still running: a window
            // still visible here did not accept its button.
            closed = !d.isVisible();
        });
        child<QAction>(main(), "shopDetails").trigger();
        return closed;
    }

    static void fillIn(QDialog& d, const QString& inn)
    {
        setText(d, "seller", QStringLiteral("ИП Петров Пётр Петрович"));
        setText(d, "inn", inn);
        setText(d, "address", QStringLiteral("г. Тула, ул. Ленина, д. 1"));
        setText(d, "position", QStringLiteral("Продавец"));
        setText(d, "person", QStringLiteral("Петров П. П."));
        auto* form = &child<QComboBox>(d, "form");
        // Chosen by the enum value stored with the entry, so the test holds when the entries are
        // reordered or renamed.
        form->setCurrentIndex(form->findData(int(shopsettings::Form::Roll80)));
        child<QCheckBox>(d, "printAtOnce").setChecked(true);
    }
};

TEST_F(ShopDetailsTest, IsInTheMainMenuPastExitAndASeparator)
{
    QMenu* menu = nullptr;
    for (QAction* a : main().menuBar()->actions())
        if (a->text() == QStringLiteral("Главное меню"))
            menu = a->menu();
    ASSERT_TRUE(menu);
    const QList<QAction*> entries = menu->actions();
    // Past "Выход" and a separator, among the entries added beside the specified ones.
    qsizetype exit = 0;
    while (exit < entries.size() && entries[exit]->text() != QStringLiteral("Выход"))
        ++exit;
    // Guards both indexes used below. If "Выход" is not in the menu, exit equals the size and the
    // test stops here instead of reading past the end.
    ASSERT_LT(exit + 2, entries.size());
    EXPECT_TRUE(entries[exit + 1]->isSeparator());
    qsizetype shop = exit + 2;
    while (shop < entries.size() && entries[shop]->text() != QStringLiteral("Реквизиты магазина…"))
        ++shop;
    EXPECT_LT(shop, entries.size());
}

TEST_F(ShopDetailsTest, ASoundInnIsWrittenWithTheRestAndShownAtTheNextOpening)
{
    EXPECT_TRUE(openAnd([](QDialog& d) {
        // A 12-digit INN has two check digits. The weighted sum of the first ten here is 148, and
        // 148 mod 11 = 5; with that 5 included the second sum is 141, and 141 mod 11 = 9, so the
        // ending 59 is right.
        fillIn(d, QStringLiteral("500100732259"));
        click(d, "ok");
    }));
    EXPECT_TRUE(ui.messages().isEmpty());
    const shopsettings::Shop shop = shopsettings::read(dir.path());
    EXPECT_EQ(shop.requisites,
              (shopsettings::Requisites{"ИП Петров Пётр Петрович", "500100732259",
                                        "г. Тула, ул. Ленина, д. 1", "Продавец", "Петров П. П."}));
    EXPECT_EQ(shop.printing, (shopsettings::Printing{"", shopsettings::Form::Roll80, true}));
    // The new section must come after the old text, with the old text unchanged.
    EXPECT_TRUE(readFile(settingsfile::FileName).startsWith("[Main]\r\ncurrency=$\r\n[Shop]\r\n"));

    EXPECT_TRUE(openAnd([](QDialog& d) {
        EXPECT_EQ(child<QLineEdit>(d, "seller").text(), "ИП Петров Пётр Петрович");
        EXPECT_EQ(child<QLineEdit>(d, "inn").text(), "500100732259");
        EXPECT_EQ(child<QComboBox>(d, "form").currentData().toInt(), int(shopsettings::Form::Roll80));
        EXPECT_TRUE(child<QCheckBox>(d, "printAtOnce").isChecked());
        // No printer chosen: the system's default.
        EXPECT_EQ(child<QComboBox>(d, "printer").currentIndex(), 0);
        click(d, "cancel");
    }));
}

TEST_F(ShopDetailsTest, AWrongInnIsSaidAndNothingIsWritten)
{
    const QByteArray before = readFile(settingsfile::FileName);
    EXPECT_FALSE(openAnd([](QDialog& d) {
        // The last digit is one off: the weighted sum of the first nine is 267, and 267 mod 11 =
        // 3, not 4.
        fillIn(d, QStringLiteral("7707083894"));
        click(d, "ok");
    }));
    EXPECT_EQ(ui.messages(),
              QStringList{"ИНН 7707083894 неверен: не сходятся контрольные цифры. Проверьте, не "
                          "ошиблись ли вы при вводе."});
    EXPECT_EQ(readFile(settingsfile::FileName), before);
}

TEST_F(ShopDetailsTest, AFailedWriteIsShownAndKeepsTheWindowOpen)
{
    const QByteArray before = readFile(settingsfile::FileName);
    EXPECT_FALSE(openAnd([](QDialog& d) {
        // An empty INN gets past the check of its digits, so the failure seen below comes from the
        // write.
        fillIn(d, QString());
        // Lives until the end of this lambda, so the click runs under the limit and the reads
        // after the window do not.
        FileSizeLimit limit(10);
        click(d, "ok");
    }));
    ASSERT_EQ(ui.errors().size(), 1);
    EXPECT_TRUE(
        ui.errors()[0].startsWith(QStringLiteral("Реквизиты не сохранены: не удалось записать файл ")));
    EXPECT_EQ(readFile(settingsfile::FileName), before);
}

TEST_F(ShopDetailsTest, APrinterChosenBeforeIsOfferedWhenItIsNotConnected)
{
    // Written after the program has started, so the name can reach the window only if the settings
    // are read when it opens. Pressing ok must then keep the name instead of replacing it with a
    // printer that is connected.
    writeFile(settingsfile::FileName, "[Shop]\r\nprinter=Kassa-58\r\n");
    EXPECT_TRUE(openAnd([](QDialog& d) {
        EXPECT_EQ(child<QComboBox>(d, "printer").currentText(), "Kassa-58");
        click(d, "ok");
    }));
    EXPECT_EQ(shopsettings::read(dir.path()).printing.printer, "Kassa-58");
}

} // namespace
