/*
 * Checks that Cyrillic text survives the one-byte encoding, with one question mark for each
 * character it cannot hold, and that a fixed-size field keeps a length byte, its characters and
 * zero filler.
 */
#include "store/cp1251.h"
#include "store/text_field.h"

#include <gtest/gtest.h>

TEST(Cp1251, RoundTripsCyrillicAndTurnsOtherCharactersIntoQuestionMarks)
{
    const QString cyrillic = QStringLiteral("Молоко ёЁ №5 «шт»");
    EXPECT_EQ(cp1251::decode(cp1251::encode(cyrillic)), cyrillic);
    EXPECT_EQ(cp1251::encode(QStringLiteral("Я")), QByteArray("\xDF"));
    EXPECT_EQ(cp1251::representable(QStringLiteral("a€b")), QStringLiteral("a€b"));
    EXPECT_EQ(cp1251::representable(QStringLiteral("日本")), QStringLiteral("??"));
    // The emoji takes two UTF-16 units in a QString but must give a single question mark.
    EXPECT_EQ(cp1251::representable(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QStringLiteral("x?y"));
    EXPECT_EQ(cp1251::bounded(QStringLiteral("日本語"), 2), QStringLiteral("??"));
}

TEST(TextField, WritesLengthCharactersAndZeroFiller)
{
    char field[7];
    // Bytes that write leaves untouched would show up as 'x'.
    std::memset(field, 'x', sizeof field);
    textfield::write(field, 7, QStringLiteral("12,5"));
    // The literal is split because \x04 would otherwise take the digits 12 into its escape.
    EXPECT_EQ(QByteArray(field, 7), QByteArray("\x04"
                                               "12,5\0\0",
                                               7));

    textfield::write(field, 7, QStringLiteral("12345,67"));
    EXPECT_EQ(QByteArray(field, 7), QByteArray("\x06"
                                               "12345,",
                                               7));
    EXPECT_EQ(textfield::read(field, 7), QStringLiteral("12345,"));
}

TEST(TextField, LengthByteBeyondTheFieldReadsAsTheWholeField)
{
    const char field[7] = {char(200), 'a', 'b', 'c', 'd', 'e', 'f'};
    EXPECT_EQ(textfield::read(field, 7), QStringLiteral("abcdef"));
}
