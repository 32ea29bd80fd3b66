/*
 * Checks how a table becomes text: CSV in UTF-8 for files, and tab-separated text for the
 * clipboard. Expected output is either spelled out byte by byte or parsed back by readCsv and
 * compared with the cells that went in. The later tests feed rows through a RowSource, once on one
 * thread as the reference and once marked as concurrent, and finally stop such a run half-way to
 * see that the former file survives.
 */
#include "store/table_text.h"
#include "store/work_progress.h"
#include "support/data_folder_test.h"
#include "support/stopping_watcher.h"

#include <QFile>

namespace {

// Reads CSV back by the usual rules, so that what was written can be compared with what went in.
std::vector<QStringList> readCsv(QString text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // The doubled quote has to be looked for before the closing one. Otherwise "a""b"
            // would close and open again at the middle pair and give ab, not a"b.
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u';') {
            row << field;
            // Only a CR LF pair outside quotes ends a row. A lone CR or LF falls through to the
            // field, and within quotes even the pair is text, as in the cell "строка\r\nещё".
            field.clear();
        } else if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            field += ch;
        }
    }
    // Each finished row empties both, so anything left here is a row that was cut off.
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last row has no CR LF";
    return rows;
}

} // namespace

TEST(TableTextTest, CsvIsUtf8WithMarkSemicolonsAndCrLf)
{
    const tabletext::Table table{
        {"Код", "Наименование", "Цена"},
        {{"1", "Сыр; твёрдый", "12,5"}, {"2", "Вино \"Шабо\"", "3"}, {"3", "две\nстроки", ""}}};
    EXPECT_EQ(tabletext::csv(table),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Код;Наименование;Цена\r\n"
                                                          "1;\"Сыр; твёрдый\";12,5\r\n"
                                                          "2;\"Вино \"\"Шабо\"\"\";3\r\n"
                                                          "3;\"две\nстроки\";\r\n")
                                               .toUtf8());
}

TEST(TableTextTest, CsvReadsBackAsWritten)
{
    // No cell starts like a formula, since the apostrophe written before such a cell would come
    // back as part of its text and break the comparison.
    const tabletext::Table table{
        {"Код", "Наименование"},
        {{"1", "a;b"}, {"2", "\"в кавычках\""}, {"3", "строка\r\nещё"}, {"4", ";\";\n"}, {"", ""}}};
    const QByteArray bytes = tabletext::csv(table);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    std::vector<QStringList> expected{table.headers};
    expected.insert(expected.end(), table.rows.begin(), table.rows.end());
    EXPECT_EQ(readCsv(QString::fromUtf8(bytes.mid(3))), expected);
}

TEST(TableTextTest, TabSeparatedQuotesOnlyWhatWouldBreakTheCells)
{
    const tabletext::Table table{{"Код", "Наименование"},
                                 {{"1", "Сыр; твёрдый"}, {"2", "a\tb"}, {"3", "x\ny"}}};
    EXPECT_EQ(tabletext::tabSeparated(table), QStringLiteral("Код\tНаименование\r\n1\tСыр; твёрдый\r\n"
                                                             "2\t\"a\tb\"\r\n3\t\"x\ny\"\r\n"));
    // Without headers there is no header row, not an empty line.
    EXPECT_EQ(tabletext::tabSeparated({{}, {{"1", "2"}}}), QStringLiteral("1\t2\r\n"));
}

TEST(TableTextTest, WriteCsvReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("отчет.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is far longer than the 9 bytes that replace it, so any tail left behind
    // would show in the comparison.
    old.write(QByteArray(1000, 'x'));
    old.close();
    ASSERT_TRUE(tabletext::writeCsv(path, {{"A"}, {{"1"}}}));
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The literal is split because a hex escape takes in every hex digit that follows: joined,
    // \xBF and A would be read as one escape.
    EXPECT_EQ(back.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "A\r\n1\r\n"));
    EXPECT_FALSE(tabletext::writeCsv(dir.filePath("нет/такой/папки.csv"), {{"A"}, {}}));
}

TEST(TableTextTest, CsvTextsThatASpreadsheetWouldTakeForAFormulaStayTexts)
{
    // A cell that starts with =, +, -, @ or a tab gets an apostrophe, unless it is a plain signed
    // number such as -3,5. "+380 44 123" has blanks and so is no number. The guard comes before
    // the quoting, which puts the apostrophe inside the quotes: =a;b becomes "'=a;b". An equals
    // sign further on, as in a=b, does no harm.
    const struct
    {
        QString cell;
        QString written;
    } cases[] = {
        {"=1+1", "'=1+1"},
        {"+380 44 123", "'+380 44 123"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-", "'-"},
        {"- скидка", "'- скидка"},
        {"\tx", "'\tx"},
        {"=a;b", "\"'=a;b\""},
        {"-25", "-25"},
        {"-3,5", "-3,5"},
        {"+5", "+5"},
        {"a=b", "a=b"},
        {"", ""},
        {"Ромашка", "Ромашка"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tabletext::csv({{}, {{c.cell}}}),
                  QByteArray("\xEF\xBB\xBF") + (c.written + "\r\n").toUtf8())
            << c.cell.toStdString();
    }
}

TEST(TableTextTest, CsvLeavesSubtotalsOutAndEndsWithTheTotals)
{
    // The third list flags subtotals by row index, here the second and fourth rows; the fourth
    // list holds the totals. CSV drops the flagged rows and sets the totals after an empty line.
    // Tab-separated text has one header and all four rows, hence the five line breaks counted
    // below.
    const tabletext::Table table{{"Поставщик", "Наименование", "Сумма"},
                                 {{"Альфа", "Соль", "5"},
                                  {"Альфа", "Итого по поставщику", "5"},
                                  {"Бета", "Мед", "-3"},
                                  {"Бета", "Итого по поставщику", "-3"}},
                                 {false, true, false, true},
                                 {"Итого к закупке: 2 грн.", "Прибыль: -1 грн."}};
    EXPECT_EQ(tabletext::csv(table),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Поставщик;Наименование;Сумма\r\n"
                                                          "Альфа;Соль;5\r\n"
                                                          "Бета;Мед;-3\r\n"
                                                          "\r\n"
                                                          "Итого к закупке: 2 грн.\r\n"
                                                          "Прибыль: -1 грн.\r\n")
                                               .toUtf8());
    // The clipboard keeps what was selected, subtotals too, and no totals.
    EXPECT_EQ(tabletext::tabSeparated(table).count(u'\n'), 5);
    // Without rows only the header row.
    EXPECT_EQ(tabletext::csv({{"Код", "Сумма"}, {}, {}, {"Итого: 0 грн."}}),
              QByteArray("\xEF\xBB\xBF") + QByteArray("Код;Сумма\r\n"));
}

// The file is the texts in UTF-8 as Qt encodes them, whatever characters a cell holds: one, two,
// three and four bytes, and a surrogate without its pair.
TEST(TableTextTest, CsvIsTheUtf8OfTheTexts)
{
    const QChar high = QChar::highSurrogate(0x1F600);
    const QChar low = QChar::lowSurrogate(0x1F600);
    // Each cell is written twice, so a high surrogate at its end is met once before a semicolon
    // and once before CR LF. It must not be joined with what follows.
    const QString cells[] = {
        QStringLiteral("Ab1 Сыр ₴ €"),
        QString::fromUcs4(U"улыбка \U0001F600 и \U00010348"),
        QString(high),
        QStringLiteral("a") + high + QStringLiteral("b"),
        QString(low) + QStringLiteral("b"),
        QStringLiteral("a") + low + high,
        QStringLiteral("\"Ё\";ё"),
    };
    for (const QString& cell : cells) {
        const tabletext::Table table{{"Код"}, {{cell, cell}}};
        // Only the last cell needs quoting, and it alone starts with a quote. Its written form is
        // spelled out by hand.
        const QString quoted = cell.startsWith(u'"') ? QStringLiteral("\"\"\"Ё\"\";ё\"") : cell;
        EXPECT_EQ(tabletext::csv(table),
                  QByteArray("\xEF\xBB\xBF") +
                      (QStringLiteral("Код\r\n") + quoted + u';' + quoted + "\r\n").toUtf8())
            << cell.toStdString();
    }
}

// The buffer is sized from a sample of the rows: rows far longer than the sampled ones make it grow,
// and nothing is lost or written past its end.
TEST(TableTextTest, RowsLongerThanTheSampledOnesAreWrittenWhole)
{
    tabletext::Table table{{"Код", "Наименование"}, {}};
    QString plain = QStringLiteral("Код\tНаименование\r\n");
    // The long names are 40 to 46 copies of a 12-byte piece, about 500 bytes in UTF-8 against 2
    // for the sampled ones. None holds a tab, quote or line break, so the expected clipboard text
    // can be built by plain joining.
    for (int r = 0; r < 1000; ++r) {
        // The sample takes every 15th row of a thousand: those stay short.
        const QString name =
            r % 15 == 0 ? QStringLiteral("к") : QString::fromUcs4(U"Сыр \U0001F600 ").repeated(40 + r % 7);
        table.rows.push_back({QString::number(r), name});
        plain += QString::number(r) + u'\t' + name + QStringLiteral("\r\n");
    }
    EXPECT_EQ(tabletext::tabSeparated(table), plain);
    const QByteArray bytes = tabletext::csv(table);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    std::vector<QStringList> expected{table.headers};
    expected.insert(expected.end(), table.rows.begin(), table.rows.end());
    EXPECT_EQ(readCsv(QString::fromUtf8(bytes.mid(3))), expected);
}

namespace {

// A long grid of every kind of cell: quoted, guarded against formulas, Cyrillic, empty; some rows left
// out, some subtotals, rows of different lengths.
tabletext::Table longTable(int count)
{
    tabletext::Table table{{"Код", "Наименование", "Сумма"}, {}, {}, {"Итого: 5 грн."}};
    for (int r = 0; r < count; ++r) {
        // The first match wins: row 35 gets the quoted name, row 15 gets =A15, row 9 an empty
        // cell, and row 10 the formula again. The sums are negative numbers, which must stay
        // without an apostrophe.
        const QString name = r % 7 == 0   ? QStringLiteral("Сыр \"Ё\";%1").arg(r)
                             : r % 5 == 0 ? QStringLiteral("=A%1").arg(r)
                             : r % 3 == 0 ? QString()
                                          : QStringLiteral("Молоко ").repeated(1 + r % 4);
        table.rows.push_back({QString::number(r), name, QString::number(-r)});
        table.subtotal.push_back(r % 11 == 0);
    }
    return table;
}

tabletext::RowSource concurrentRows(const tabletext::Table& table)
{
    tabletext::RowSource rows = tabletext::rowsOf(table);
    // The callable is copied out before rows.row is replaced, so that the new one calls the former
    // and not itself.
    const auto row = rows.row;
    // Row 13 stands for the empty row of a grid: left out.
    rows.row = [row](qsizetype r, QStringList& cells) { return row(r, cells) && r != 13; };
    rows.concurrent = true;
    return rows;
}

} // namespace

// A long grid read on several threads gives the bytes one thread gives, in the same order.
TEST(TableTextTest, CsvOfALongGridOnThreadsIsTheSameBytes)
{
    // 16385 and 40017 are odd, so their rows cannot be shared out evenly among an even number of
    // threads.
    for (const int count : {16384, 16385, 40000 + 17}) {
        const tabletext::Table table = longTable(count);
        tabletext::RowSource one = concurrentRows(table);
        one.concurrent = false;
        const QByteArray expected = tabletext::csvRows(one);
        // Two empty results would be equal too, so the reference must first prove to hold real
        // content.
        ASSERT_GT(expected.size(), count * 10);
        EXPECT_EQ(tabletext::csvRows(concurrentRows(table)), expected) << count;

        QTemporaryDir dir;
        const QString path = dir.filePath("отчет.csv");
        ASSERT_TRUE(tabletext::writeCsvRows(path, concurrentRows(table)));
        QFile back(path);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), expected) << count;
    }
}

// Asked to stop part-way, the threads stop and no file is written; the former one stays.
TEST(TableTextTest, CsvOnThreadsStoppedWritesNothing)
{
    const tabletext::Table table = longTable(100000);
    QTemporaryDir dir;
    const QString path = dir.filePath("отчет.csv");
    ASSERT_TRUE(tabletext::writeCsv(path, {{"A"}, {{"1"}}}));
    {
        StoppingWatcher watcher(2);
        // The tally lives only in this block, so work::stopped() has to be asked before the block
        // ends.
        const work::Tally tally(watcher, 0);
        EXPECT_FALSE(tabletext::writeCsvRows(path, concurrentRows(table)));
        EXPECT_TRUE(work::stopped());
        ASSERT_FALSE(watcher.reports.empty());
        // A report pairs the rows done with the total. The total counts the source's rows,
        // including row 13 and the subtotals, which are never written.
        EXPECT_EQ(watcher.reports.back().second, 100000);
        EXPECT_LT(watcher.reports.back().first, 100000);
    }
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "A\r\n1\r\n"));
}
