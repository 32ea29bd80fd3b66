/*
 * Checks the currency setting from the dialog to settings.ini and back after a restart. The
 * setCurrency helper opens the dialog, types a text, presses the button and tells whether the
 * dialog closed, which stands for a successful save. After a save, file and state must agree;
 * after a failed one the dialog stays open with an error, and both keep their old values. Tests
 * that need a certain file at startup write it before start.
 */
#include "settings/currency_dialog.h"
#include "store/cp1251.h"
#include "support/app_test.h"
#include "support/file_size_limit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

namespace {

// The file as the program keeps it: text in code page 1251 and lines ending in CR LF, so
// comparisons are made on bytes.
const QByteArray Hryvnia = "[Main]\r\ncurrency=" + cp1251::encode(QStringLiteral("грн.")) + "\r\n";

class CurrencyTest : public AppTest
{
protected:
    TForm14& dialog() const { return windows->form14(); }

    // Opens the dialog from the menu, types the text and presses "Ок"; true when the dialog closed.
    bool setCurrency(const QString& text)
    {
        bool closed = false;
        // The callback runs inside the trigger call below, so closed has its final value before it
        // is returned. It stays false if no dialog appears.
        ui.whileModal([&](QDialog& d) {
            EXPECT_EQ(&d, &dialog());
            QLineEdit* edit = &child<QLineEdit>(d, "Edit1");
            edit->clear();
            type(*edit, text);
            click(d, "BitBtn1");
            closed = !d.isVisible();
        });
        child<QAction>(main(), "N17").trigger();
        return closed;
    }
};

} // namespace

TEST_F(CurrencyTest, DialogShowsTheCurrentCurrency)
{
    // Written before start, because the currency is read when the program starts.
    writeFile("settings.ini", "[Main]\r\ncurrency=" + cp1251::encode(QStringLiteral("руб.")) + "\r\n");
    start();
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Настойки"));
        EXPECT_EQ(child<QLabel>(d, "Label1").text(), QStringLiteral("Валюта:"));
        EXPECT_EQ(child<QLineEdit>(d, "Edit1").text(), QStringLiteral("руб."));
        EXPECT_EQ(child<QPushButton>(d, "BitBtn1").text(), QStringLiteral("Ок"));
    });
    child<QAction>(main(), "N17").trigger();
}

TEST_F(CurrencyTest, DollarIsWrittenUsedAndReadBackAfterARestart)
{
    writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "3", "12,5")});
    writeTree({{0, QStringLiteral("Молоко")}});
    start();
    EXPECT_TRUE(setCurrency(QStringLiteral("$")));
    EXPECT_EQ(state->Currency, QStringLiteral("$"));
    EXPECT_EQ(readFile("settings.ini"), "[Main]\r\ncurrency=$\r\n");

    // The price label takes it at the next row selection; a change of price type keeps " грн".
    chooseCategory(QStringLiteral("Молоко"));
    clickRow(1);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("12,5 $"));
    child<QComboBox>(main(), "ComboBox1").setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when the index is already 0, and the
    // label has to be written again in either case.
    main().ComboBox1Change();
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("12,5 грн"));

    // A fresh start can have the value only from the file.
    restart();
    EXPECT_EQ(state->Currency, QStringLiteral("$"));
}

TEST_F(CurrencyTest, ACharacterOutsideTheCodePageIsKeptAsTheFileKeepsIt)
{
    writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "3", "12,5")});
    writeTree({{0, QStringLiteral("Молоко")}});
    start();
    EXPECT_TRUE(setCurrency(QStringLiteral("₽ руб.")));
    // The rouble sign has no place in code page 1251 and becomes a question mark. The state takes
    // that form at once, so the label reads the same before and after a restart.
    EXPECT_EQ(state->Currency, QStringLiteral("? руб."));
    EXPECT_EQ(readFile("settings.ini"), "[Main]\r\ncurrency=? \xF0\xF3\xE1.\r\n");
    chooseCategory(QStringLiteral("Молоко"));
    clickRow(1);
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("12,5 ? руб."));
    restart();
    EXPECT_EQ(state->Currency, QStringLiteral("? руб."));
}

TEST_F(CurrencyTest, EmptyTextIsStoredAndUsed)
{
    start();
    EXPECT_TRUE(setCurrency(QString()));
    EXPECT_EQ(state->Currency, QString());
    // The key stays with nothing after the equals sign. After the restart the currency is still
    // empty and does not fall back to the default.
    EXPECT_EQ(readFile("settings.ini"), "[Main]\r\ncurrency=\r\n");
    restart();
    EXPECT_EQ(state->Currency, QString());
}

TEST_F(CurrencyTest, OtherSectionsAndKeysAreKept)
{
    writeFile("settings.ini", "; shop\r\n[Main]\r\nwindow=1\r\ncurrency=" +
                                  cp1251::encode(QStringLiteral("грн.")) + "\r\n[Print]\r\ncopies=2\r\n");
    start();
    EXPECT_TRUE(setCurrency(QStringLiteral("EUR")));
    // Only the value changes: the comment, the other key, the other section and their order stay
    // as they were.
    EXPECT_EQ(readFile("settings.ini"),
              "; shop\r\n[Main]\r\nwindow=1\r\ncurrency=EUR\r\n[Print]\r\ncopies=2\r\n");
}

TEST_F(CurrencyTest, CloseBoxAndEnterWriteNothing)
{
    writeFile("settings.ini", Hryvnia);
    start();
    ui.whileModal([&](QDialog& d) {
        QLineEdit* edit = &child<QLineEdit>(d, "Edit1");
        edit->clear();
        type(*edit, QStringLiteral("zl"));
        // No default button: Enter in the edit does not press "Ок".
        pressEnter(*edit);
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    child<QAction>(main(), "N17").trigger();
    EXPECT_EQ(state->Currency, QStringLiteral("грн."));
    EXPECT_EQ(readFile("settings.ini"), Hryvnia);

    // A new opening shows the currency in force, not the text abandoned before.
    ui.whileModal(
        [&](QDialog& d) { EXPECT_EQ(child<QLineEdit>(d, "Edit1").text(), QStringLiteral("грн.")); });
    child<QAction>(main(), "N17").trigger();
}

TEST_F(CurrencyTest, FailedWriteShowsTheErrorAndKeepsTheDialogOpen)
{
    start();
    // A folder where the file should be cannot be replaced, not even by root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("settings.ini"));
    EXPECT_FALSE(setCurrency(QStringLiteral("$")));
    EXPECT_EQ(ui.errors(), QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл ") +
                                       QDir::toNativeSeparators(path("settings.ini"))});
    EXPECT_EQ(state->Currency, QStringLiteral("грн."));
    EXPECT_TRUE(QFileInfo(path("settings.ini")).isDir());
}

TEST_F(CurrencyTest, AFileThatCannotBeWrittenStaysAsItWas)
{
    writeFile("settings.ini", Hryvnia);
    start();
    {
        // The limit is smaller than the new content, so writing fails as on a full disk. The block
        // ends it before the results are checked.
        const FileSizeLimit fullDisk(4);
        EXPECT_FALSE(setCurrency(QStringLiteral("$")));
    }
    EXPECT_EQ(ui.errors(), QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл ") +
                                       QDir::toNativeSeparators(path("settings.ini"))});
    EXPECT_EQ(state->Currency, QStringLiteral("грн."));
    // The old bytes must survive in full, so a failed save may not leave a shortened file behind.
    EXPECT_EQ(readFile("settings.ini"), Hryvnia);
}

TEST_F(CurrencyTest, AFileThatCannotBeReadWholeIsAFailedWrite)
{
    // Long enough that the program does not read it whole. Saving from a partial read would lose
    // the rest, so the save must fail and leave the file alone.
    const QByteArray huge = QByteArray(100000, '\n') + Hryvnia;
    writeFile("settings.ini", huge);
    start();
    EXPECT_FALSE(setCurrency(QStringLiteral("$")));
    EXPECT_EQ(ui.errors(), QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл ") +
                                       QDir::toNativeSeparators(path("settings.ini"))});
    EXPECT_EQ(state->Currency, QStringLiteral("грн."));
    EXPECT_EQ(readFile("settings.ini"), huge);

    // A named pipe now stands in place of the file. It cannot be read as a whole file either, and
    // the save must neither hang on it nor put a regular file in its place.
    makeFifo("settings.ini");
    // Removes the first error, so the list below holds only the one from the pipe.
    ui.clearShown();
    EXPECT_FALSE(setCurrency(QStringLiteral("$")));
    EXPECT_EQ(ui.errors(), QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл ") +
                                       QDir::toNativeSeparators(path("settings.ini"))});
    EXPECT_FALSE(QFileInfo(path("settings.ini")).isFile());
}
