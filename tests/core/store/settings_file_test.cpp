/*
 * Checks how the currency is read from and written to an INI file in the fixture's folder. Reading
 * is lenient: it falls back to a default when the key can't be found and cuts what is too long.
 * Writing is strict: it changes the one line, keeps the other bytes, and returns false without
 * touching a file it could not take in whole. Text is stored in the cp1251 encoding.
 */
#include "settings/settings_file.h"
#include "store/cp1251.h"
#include "support/data_folder_test.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {
using SettingsFileTest = DataFolderTest;
}

TEST_F(SettingsFileTest, ReadsTheCurrencyOfSectionMain)
{
    // Section and key match in any case, and blanks around the value go unless quotes hold them. A
    // missing key gives the default, but a key with nothing after it gives an empty text. A
    // semicolon outside quotes starts a comment even without a blank before it, while a quote
    // without its pair is part of the value. The 3000 characters are cut to 2047.
    const struct
    {
        QByteArray ini;
        QString currency;
    } cases[] = {
        {"[Main]\r\ncurrency=$\r\n", QStringLiteral("$")},
        {"[main]\ncurrency = \xF0\xF3\xE1. \n", QStringLiteral("руб.")},
        {"[Other]\r\ncurrency=x\r\n[Main]\r\nCurrency=EUR", QStringLiteral("EUR")},
        {"[Main]\r\nother=1\r\n", QStringLiteral("грн.")},
        {"[Other]\r\ncurrency=x\r\n", QStringLiteral("грн.")},
        {"[Main]\r\ncurrency=\r\n", QString()},
        {"[Main]\r\ncurrency=" + QByteArray(3000, 'x') + "\r\n", QString(2047, u'x')},
        // Quotes and comments, as INI files have them.
        {"[Main]\r\ncurrency=\"\xF0\xF3\xE1.\"\r\n", QStringLiteral("руб.")},
        {"[Main]\r\ncurrency = \" $ \"  ; with blanks\r\n", QStringLiteral(" $ ")},
        {"[Main]\r\ncurrency=EUR ; euro\r\n", QStringLiteral("EUR")},
        {"[Main]\r\ncurrency=EUR;euro\r\n", QStringLiteral("EUR")},
        {"[Main]\r\ncurrency=\"a;b\" ; c\r\n", QStringLiteral("a;b")},
        {"[Main]\r\ncurrency=;nothing\r\n", QString()},
        {"[Main]\r\ncurrency=5\"\r\n", QStringLiteral("5\"")},
        {"[Main]\r\ncurrency=\"\r\n", QStringLiteral("\"")},
    };
    for (const auto& c : cases) {
        writeFile(settingsfile::FileName, c.ini);
        EXPECT_EQ(settingsfile::readCurrency(dir.path()), c.currency) << c.ini.left(40).toStdString();
    }
}

TEST_F(SettingsFileTest, MissingOrDamagedFileGivesTheDefault)
{
    EXPECT_EQ(settingsfile::readCurrency(dir.path()), QStringLiteral("грн."));
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(3);
    QByteArray bytes(4096, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    writeFile(settingsfile::FileName, bytes);
    EXPECT_FALSE(settingsfile::readCurrency(dir.path()).isNull());
}

TEST_F(SettingsFileTest, WritingKeepsEveryOtherLine)
{
    // The four cases are an empty file, a file without the section, a key to replace in place, and
    // a section without the key. In the last, the new line goes after x=2 and before the blank
    // line, so that the gap before [Next] stays. An unfinished last line gets its CR LF before the
    // section is added.
    const struct
    {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"", "[Main]\r\ncurrency=$\r\n"},
        {"[Other]\nkey=1", "[Other]\nkey=1\r\n[Main]\r\ncurrency=$\r\n"},
        {"; note\r\n[Main]\r\ncurrency=грн.\r\nx=2\r\n", "; note\r\n[Main]\r\ncurrency=$\r\nx=2\r\n"},
        {"[Main]\r\nx=2\r\n\r\n[Next]\r\ny=3\r\n", "[Main]\r\nx=2\r\ncurrency=$\r\n\r\n[Next]\r\ny=3\r\n"},
    };
    for (const auto& c : cases) {
        writeFile(settingsfile::FileName, c.before);
        ASSERT_TRUE(settingsfile::writeCurrency(dir.path(), QStringLiteral("$")));
        EXPECT_EQ(readFile(settingsfile::FileName), c.after) << c.before.toStdString();
    }
    ASSERT_TRUE(settingsfile::writeCurrency(dir.path(), QStringLiteral("руб.")));
    EXPECT_EQ(settingsfile::readCurrency(dir.path()), QStringLiteral("руб."));
    EXPECT_TRUE(readFile(settingsfile::FileName).contains(cp1251::encode(QStringLiteral("руб."))));
}

TEST_F(SettingsFileTest, AWrittenCurrencyReadsBackAsEntered)
{
    // Quotes are written only where a bare value would read back differently: outer blanks, a
    // semicolon, or quotes at both ends. Reading takes off one outer pair, so ""x"" gives "x"
    // again, while 5" needs none. From the second case on, the line of the previous case is
    // replaced.
    const struct
    {
        QString currency;
        QByteArray line;
    } cases[] = {
        {QStringLiteral("$"), "currency=$"},         {QStringLiteral(" $ "), "currency=\" $ \""},
        {QStringLiteral("a;b"), "currency=\"a;b\""}, {QStringLiteral("\"x\""), "currency=\"\"x\"\""},
        {QStringLiteral("5\""), "currency=5\""},     {QString(), "currency="},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(settingsfile::writeCurrency(dir.path(), c.currency));
        EXPECT_EQ(readFile(settingsfile::FileName), "[Main]\r\n" + c.line + "\r\n");
        EXPECT_EQ(settingsfile::readCurrency(dir.path()), c.currency);
    }
}

TEST_F(SettingsFileTest, AFileNotReadWholeIsNeverReplaced)
{
    const QByteArray tail = "[Main]\r\ncurrency=$\r\n";
    const struct
    {
        const char* what;
        QByteArray ini;
        QString currency;
    } cases[] = {
        // Reading stops at its limit of lines, before the key.
        {"many blank lines", QByteArray(100000, '\n') + tail, QStringLiteral("грн.")},
        // A long line is cut and the reading goes on after it.
        {"a line of a megabyte", "; " + QByteArray(1 << 20, 'x') + "\r\n" + tail, QStringLiteral("$")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(settingsfile::FileName, c.ini);
        EXPECT_EQ(settingsfile::readCurrency(dir.path()), c.currency);
        // Writing needs the whole former file to put back around the new line. Here lines were cut
        // or never reached, so a rewrite would lose them, even where the currency itself was read
        // correctly.
        EXPECT_FALSE(settingsfile::writeCurrency(dir.path(), QStringLiteral("€")));
        EXPECT_EQ(readFile(settingsfile::FileName), c.ini);
    }
}

TEST_F(SettingsFileTest, AFifoIsNeitherReadNorWrittenOver)
{
    makeFifo(settingsfile::FileName);
    EXPECT_EQ(settingsfile::readCurrency(dir.path()), QStringLiteral("грн."));
    EXPECT_FALSE(settingsfile::writeCurrency(dir.path(), QStringLiteral("$")));
    EXPECT_FALSE(QFileInfo(path(settingsfile::FileName)).isFile());
    EXPECT_TRUE(QFileInfo::exists(path(settingsfile::FileName)));
}
