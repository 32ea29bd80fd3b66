/*
 * Checks the sales journal at byte level: records of 97 bytes laid end to end, each holding eight
 * texts in fields of fixed width. Some tests run the encoder and decoder alone; others append or
 * rewrite records in the fixture's folder, then look at the file both raw and through
 * journalsales::read. A record's position, counted from zero, times 97 is its offset in the file.
 */
#include "store/error.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"
#include "support/journal_sales.h"

#include <QFile>
#include <QFileInfo>

namespace {

SaleRecord sale(const QString& date, const QString& name, const QString& sum = QStringLiteral("25"))
{
    return {date,
            QStringLiteral("Молоко"),
            name,
            QStringLiteral("2"),
            QStringLiteral("12,5"),
            sum,
            QStringLiteral("3"),
            QStringLiteral("9")};
}

using SalesJournalTest = DataFolderTest;

} // namespace

TEST_F(SalesJournalTest, RecordHasTheFixedLayout)
{
    const SaleRecord record{QStringLiteral("21.12.2024"), QStringLiteral("Хлеб"), QStringLiteral("Батон"),
                            QStringLiteral("2"),          QStringLiteral("12,5"), QStringLiteral("25"),
                            QStringLiteral("14"),         QStringLiteral("9,5")};
    const QByteArray bytes = salesjournal::encodeRecord(record);
    // Starting from zeros makes the comparison cover the unused tail of each field too: after "2"
    // at offset 63, bytes 65 to 68 must be zero.
    QByteArray expected(97, '\0');
    // A field is one length byte and then its room for text, which gives the offsets below: 0 + 1
    // + 10 = 11, 11 + 1 + 20 = 32, 32 + 1 + 30 = 63.
    auto put = [&](int offset, const QByteArray& text) {
        expected[offset] = char(text.size());
        expected.replace(offset + 1, text.size(), text);
    };
    put(0, "21.12.2024");
    put(11, "\xD5\xEB\xE5\xE1");     // Хлеб
    put(32, "\xC1\xE0\xF2\xEE\xED"); // Батон
    put(63, "2");
    put(69, "12,5");
    put(76, "25");
    put(83, "14");
    put(90, "9,5");
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(salesjournal::decodeRecord(bytes.constData()), record);
}

TEST_F(SalesJournalTest, FieldsAtTheirLimitsAndBeyond)
{
    // The date fills its ten characters exactly; each text after it is one character too long and
    // must lose its end, not spill into the next field.
    SaleRecord record{QString(10, u'1'),         QString(21, u'к'),         QString(31, u'н'),
                      QStringLiteral("123456"),  QStringLiteral("1234,56"), QStringLiteral("1000000"),
                      QStringLiteral("1234567"), QStringLiteral("12345,6")};
    const SaleRecord back = salesjournal::decodeRecord(salesjournal::encodeRecord(record).constData());
    EXPECT_EQ(back.Category, QString(20, u'к'));
    EXPECT_EQ(back.Name, QString(30, u'н'));
    EXPECT_EQ(back.Qty, QStringLiteral("12345"));
    EXPECT_EQ(back.Price, QStringLiteral("1234,5"));
    EXPECT_EQ(back.Sum, QStringLiteral("100000"));
    EXPECT_EQ(back.Code, QStringLiteral("123456"));
}

TEST_F(SalesJournalTest, FirstAppendCreatesTheJournal)
{
    EXPECT_FALSE(journalsales::read(dir.path()));
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
    salesjournal::AppendSale(dir.path(), sale("21.12.2024", "A"));
    salesjournal::AppendSale(dir.path(), sale("21.12.2024", "B"));
    salesjournal::AppendSale(dir.path(), sale("22.12.2024", "C"));
    const auto sales = journalsales::read(dir.path());
    ASSERT_TRUE(sales);
    ASSERT_EQ(sales->size(), 3u);
    EXPECT_EQ(readFile(salesjournal::FileName).size(), 291);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ((*sales)[size_t(p)].position, p);
    EXPECT_EQ((*sales)[2].record, sale("22.12.2024", "C"));
}

TEST_F(SalesJournalTest, OddLengthReadsWholeRecordsAndTheNextAppendLandsAfterThem)
{
    QByteArray bytes = salesjournal::encodeRecord(sale("01.01.2024", "A")) +
                       salesjournal::encodeRecord(sale("02.01.2024", "B"));
    // Two records take 194 bytes, and the stray six make 200. The append must start at 194, giving
    // 3 * 97 = 291; at 200 the new record would be off the grid of positions.
    bytes.append(6, 'z');
    writeFile(salesjournal::FileName, bytes);
    ASSERT_EQ(bytes.size(), 200);
    EXPECT_EQ(journalsales::read(dir.path())->size(), 2u);

    salesjournal::AppendSale(dir.path(), sale("03.01.2024", "C"));
    const QByteArray after = readFile(salesjournal::FileName);
    ASSERT_EQ(after.size(), 291);
    EXPECT_EQ(after.mid(194), salesjournal::encodeRecord(sale("03.01.2024", "C")));
}

TEST_F(SalesJournalTest, StrikeOutRewritesOnlyTheDateOfItsRecord)
{
    for (int i = 0; i < 10; ++i)
        salesjournal::AppendSale(dir.path(), sale(QStringLiteral("%1.03.2024").arg(i + 1, 2, 10, QChar(u'0')),
                                                  QString::number(i)));
    const QByteArray before = readFile(salesjournal::FileName);
    SaleRecord record = (*journalsales::read(dir.path()))[4].record;
    record.SaleDate = salesjournal::strikeOutMark(record.SaleDate);
    // Position 4 starts at 4 * 97 = 388 and its date field ends before 399, so the bytes on both
    // sides must stay. The mark takes one of the ten characters, so 05.03.2024 loses its final
    // digit.
    salesjournal::regsale(dir.path(), 4, record);

    const QByteArray after = readFile(salesjournal::FileName);
    ASSERT_EQ(after.size(), 970);
    EXPECT_EQ(after.left(388), before.left(388));
    EXPECT_EQ(after.mid(399), before.mid(399));
    const auto sales = journalsales::read(dir.path());
    EXPECT_EQ((*sales)[4].record.SaleDate, QStringLiteral("_05.03.202"));
    EXPECT_TRUE(salesjournal::isStruckOut((*sales)[4].record.SaleDate));
    EXPECT_EQ((*sales)[5].record.SaleDate, QStringLiteral("06.03.2024"));
}

TEST_F(SalesJournalTest, RewriteNeverCreatesOrLengthensTheJournal)
{
    EXPECT_THROW(salesjournal::regsale(dir.path(), 0, sale("01.01.2024", "A")), SkladixError);
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
    salesjournal::AppendSale(dir.path(), sale("01.01.2024", "A"));
    // With one record present, position 1 is just past the end, where a plain write would lengthen
    // the file.
    EXPECT_THROW(salesjournal::regsale(dir.path(), 1, sale("01.01.2024", "B")), SkladixError);
    EXPECT_EQ(readFile(salesjournal::FileName).size(), 97);
}

TEST_F(SalesJournalTest, DamagedLengthBytesStayInsideTheirFields)
{
    // Each length byte claims 255 characters, so decoding must cap it at the field's room: 10 for
    // the date, 6 for the purchase price.
    writeFile(salesjournal::FileName, QByteArray(97, char(0xFF)));
    const auto sales = journalsales::read(dir.path());
    ASSERT_EQ(sales->size(), 1u);
    EXPECT_EQ((*sales)[0].record.SaleDate.size(), 10);
    EXPECT_EQ((*sales)[0].record.PurchasePrice.size(), 6);
}

TEST_F(SalesJournalTest, AFifoInPlaceOfTheJournalIsNeitherReadNorWritten)
{
    makeFifo(salesjournal::FileName);
    EXPECT_FALSE(journalsales::read(dir.path()));
    // Opening a FIFO may wait for a process at its other end, so these calls have to fail, not
    // hang. The checks below show that no ordinary file replaced it.
    EXPECT_THROW(salesjournal::AppendSale(dir.path(), SaleRecord{}), SkladixError);
    EXPECT_THROW(salesjournal::regsale(dir.path(), 0, SaleRecord{}), SkladixError);
    EXPECT_FALSE(QFileInfo(path(salesjournal::FileName)).isFile());
    EXPECT_TRUE(QFileInfo::exists(path(salesjournal::FileName)));
}
