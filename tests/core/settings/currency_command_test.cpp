// The currency command, over the state and settings.ini alone.

#include "files/file_storage.h"
#include "settings/currency_command.h"
#include "settings/settings_file.h"
#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/error.h"
#include "support/data_folder_test.h"

#include <QDir>

namespace {

class CurrencyCommandTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};
};

} // namespace

TEST_F(CurrencyCommandTest, WritesTheTextAndMakesItTheCurrency)
{
    const struct
    {
        QString text;
        QString currency;
        QByteArray file;
    } cases[] = {
        {"$", "$", "[Main]\r\ncurrency=$\r\n"},
        {"", "", "[Main]\r\ncurrency=\r\n"},
        {"руб.", "руб.", "[Main]\r\ncurrency=" + cp1251::encode(QStringLiteral("руб.")) + "\r\n"},
        // What the code page cannot hold is kept as the file keeps it.
        {"日", "?", "[Main]\r\ncurrency=?\r\n"},
    };
    for (const auto& c : cases) {
        settings::setCurrency(state, c.text);
        EXPECT_EQ(state.Currency, c.currency);
        EXPECT_EQ(readFile("settings.ini"), c.file);
    }
}

TEST_F(CurrencyCommandTest, FileThatCannotBeWrittenKeepsTheOldCurrency)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("settings.ini"));
    try {
        settings::setCurrency(state, "$");
        ADD_FAILURE() << "no error";
    } catch (const SkladixError& e) {
        EXPECT_EQ(e.text(), "Ошибка ввода-вывода: не удалось записать файл " +
                                QDir::toNativeSeparators(dir.path() + "/settings.ini"));
    }
    EXPECT_EQ(state.Currency, QStringLiteral("грн."));
}

// A pasted text far longer than the file's lines may be: kept as a start-up reads it back, and the
// setting can still be changed afterwards.
TEST_F(CurrencyCommandTest, ALongTextIsCutAsItIsReadBackAndLeavesTheSettingChangeable)
{
    settings::setCurrency(state, QString(5000, u'x'));
    EXPECT_EQ(state.Currency, QString(settingsfile::MaxValueChars, u'x'));
    EXPECT_EQ(readFile("settings.ini"),
              "[Main]\r\ncurrency=" + QByteArray(settingsfile::MaxValueChars, 'x') + "\r\n");
    EXPECT_EQ(settingsfile::readCurrency(dir.path()), state.Currency);

    settings::setCurrency(state, QStringLiteral("$"));
    EXPECT_EQ(state.Currency, QStringLiteral("$"));
    EXPECT_EQ(readFile("settings.ini"), "[Main]\r\ncurrency=$\r\n");
}
