/*
 * Checks that the shop's settings share one file with the currency: writing them must keep the
 * text already there, and reading must give back what was written. The other tests cover the
 * defaults that stand in for missing or unknown values, and a write that has to refuse.
 */
#include "settings/settings_file.h"
#include "slip/shop_settings.h"
#include "store/cp1251.h"
#include "support/data_folder_test.h"

namespace {

using SlipShopSettingsTest = DataFolderTest;

TEST_F(SlipShopSettingsTest, WritesItsSectionBesideTheCurrencyAndReadsItBack)
{
    writeFile(settingsfile::FileName,
              cp1251::encode(QStringLiteral("[Main]\r\ncurrency=руб.\r\n; мой комментарий\r\n")));
    // The semicolon in the address and the space before the signature are deliberate: a reader
    // that cut at ';' or trimmed values would fail the comparison below.
    const shopsettings::Shop shop{{QStringLiteral("ИП Петров Пётр Петрович"), QStringLiteral("500100732259"),
                                   QStringLiteral("г. Тула, ул. Ленина, д. 1; вход со двора"),
                                   QStringLiteral("Продавец"), QStringLiteral(" Петров П. П.")},
                                  {QStringLiteral("Kassa-58"), shopsettings::Form::Roll58, true}};
    ASSERT_TRUE(shopsettings::write(dir.path(), shop));

    EXPECT_EQ(shopsettings::read(dir.path()), shop);
    EXPECT_EQ(settingsfile::readCurrency(dir.path()), "руб.");
    const QString text = cp1251::decode(readFile(settingsfile::FileName));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Main]\r\ncurrency=руб.\r\n; мой комментарий\r\n[Shop]\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("form=58mm\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("printAtOnce=1\r\n"))) << text.toStdString();
}

TEST_F(SlipShopSettingsTest, MissingKeysAndUnknownFormsGiveTheDefaults)
{
    EXPECT_EQ(shopsettings::read(dir.path()), shopsettings::Shop{});
    // A6 is no known form and "yes" is not the stored 1, so both fall back to their defaults,
    // while the valid inn beside them is still taken.
    writeFile(settingsfile::FileName, "[Shop]\r\nform=A6\r\nprintAtOnce=yes\r\ninn=7707083893\r\n");
    shopsettings::Shop expected;
    expected.requisites.inn = QStringLiteral("7707083893");
    EXPECT_EQ(shopsettings::read(dir.path()), expected);
    EXPECT_EQ(expected.printing.form, shopsettings::Form::A5);
    for (const auto form : {shopsettings::Form::A4, shopsettings::Form::A5, shopsettings::Form::Roll58,
                            shopsettings::Form::Roll80})
        EXPECT_EQ(shopsettings::formOfKey(shopsettings::formKey(form)), form);
}

TEST_F(SlipShopSettingsTest, AFileThatCannotBeReadWholeIsNotReplaced)
{
    // A line longer than the reader takes: the rest of the file would be lost.
    const QByteArray former = "[Main]\r\ncurrency=" + QByteArray(5000, 'x') + "\r\n";
    writeFile(settingsfile::FileName, former);
    // The refusal has to come before the file is touched, as the byte comparison below shows.
    EXPECT_FALSE(shopsettings::write(dir.path(), shopsettings::Shop{}));
    EXPECT_EQ(readFile(settingsfile::FileName), former);
}

} // namespace
