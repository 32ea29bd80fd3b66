/*
 * Takes raw spreadsheet bytes through the CSV reading chain and checks each link: the encoding is
 * guessed from the bytes, the separator from the decoded text, and the text is then split into
 * rows with their line numbers. Each later step is given the expected encoding or separator rather
 * than the guessed one, so a wrong guess fails on its own line.
 */
#include "import/csv_table.h"
#include "store/cp1251.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using csvtable::Encoding;
using csvtable::Separator;

namespace {

QByteArray utf8(const char* text)
{
    // The length runs to the first zero byte, so a literal passed here cannot hold one.
    return QByteArray(text);
}

} // namespace

// The files as a Russian spreadsheet saves them, read with the guessed encoding and separator.
TEST(CsvTableTest, ReadsWhatSpreadsheetsSave)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        Encoding encoding;
        Separator separator;
        std::vector<csvtable::Row> rows;
        std::vector<int> lines;
    } cases[] = {
        {"Windows-1251, semicolons, decimal commas",
         cp1251::encode(
             QStringLiteral("Код;Наименование;Цена\r\n;Сыр \"Российский\";12,50\r\n;Хлеб;3,5\r\n")),
         Encoding::Cp1251,
         Separator::Semicolon,
         {{"Код", "Наименование", "Цена"}, {"", "Сыр \"Российский\"", "12,50"}, {"", "Хлеб", "3,5"}},
         {1, 2, 3}},
        {"UTF-8 with a byte-order mark",
         utf8("\xEF\xBB\xBFНаименование;Цена\nМолоко;40,2\n"),
         Encoding::Utf8,
         Separator::Semicolon,
         {{"Наименование", "Цена"}, {"Молоко", "40,2"}},
         {1, 2}},
        {"quoted fields with separators, quotes and line breaks inside",
         utf8("Имя;Место\r\n\"Вода; 0,5 л\";\"полка 1\r\nслева\"\r\n\"Сок \"\"Яблоко\"\"\";\r\nКвас;3\r\n"),
         Encoding::Utf8,
         Separator::Semicolon,
         {{"Имя", "Место"}, {"Вода; 0,5 л", "полка 1\nслева"}, {"Сок \"Яблоко\"", ""}, {"Квас", "3"}},
         {1, 2, 4, 5}},
        {"commas, no last line break, an empty line skipped",
         utf8("a,b,c\n\n1,\"2,5\",3"),
         Encoding::Cp1251,
         Separator::Comma,
         {{"a", "b", "c"}, {"1", "2,5", "3"}},
         {1, 3}},
        {"tabs, in which decimal commas do not mislead",
         utf8("name\tprice\tqty\nx\t1,5\t2\ny\t2,25\t3\n"),
         Encoding::Cp1251,
         Separator::Tab,
         {{"name", "price", "qty"}, {"x", "1,5", "2"}, {"y", "2,25", "3"}},
         {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Pure ASCII is expected to count as Windows-1251; both encodings read such bytes alike.
        EXPECT_EQ(csvtable::guessEncoding(c.bytes), c.encoding);
        const QString text = csvtable::decode(c.bytes, c.encoding);
        // A byte-order mark left in the text would become part of the first header cell.
        EXPECT_FALSE(text.startsWith(QChar(0xFEFF)));
        EXPECT_EQ(csvtable::guessSeparator(text), c.separator);
        const csvtable::Rows rows = csvtable::parse(text, c.separator);
        EXPECT_EQ(rows.rows, c.rows);
        EXPECT_EQ(rows.lines, c.lines);
    }
}

TEST(CsvTableTest, TellsWindows1251FromUtf8)
{
    // The same Russian text in both: its Windows-1251 bytes are no valid UTF-8.
    const QString text = QStringLiteral("Сыр;Хлеб");
    // "Сы" is D1 FB in Windows-1251: D1 opens a two-byte UTF-8 sequence, but FB cannot continue
    // it.
    EXPECT_EQ(csvtable::guessEncoding(cp1251::encode(text)), Encoding::Cp1251);
    EXPECT_EQ(csvtable::guessEncoding(text.toUtf8()), Encoding::Utf8);
    EXPECT_EQ(csvtable::decode(cp1251::encode(text), Encoding::Cp1251), text);
    EXPECT_EQ(csvtable::decode(text.toUtf8(), Encoding::Utf8), text);
}
