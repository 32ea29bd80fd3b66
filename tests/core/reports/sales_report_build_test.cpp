/*
 * Checks the sales report against journals written for the purpose: which sales are listed for a
 * range of days or a group, the figures worked out for a row, both totals and the messages. Most
 * tests go through the fixture, which appends sales to a journal in a test folder, builds the
 * report from it and looks at the cells and at the copy of the records left in saleRows. The long
 * journal test hands the encoded records straight to salesreport::build instead and compares the
 * result with a plain loop. Revenue and profit are followed separately throughout, because a sale
 * without a usable purchase total counts in the first only.
 */
#include "files/file_storage.h"
#include "reports/sales_report_build.h"
#include "store/numbers.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"
#include "support/qt_print.h"

#include <cstdint>

namespace {

// The report's two messages, as the user must read them.
const QString StartAfterEndMessage =
    QStringLiteral("Дата начала отчета не может быть познее даты конца построение отчета!");
// This text is expected both when there is no journal and when reading stops at a date that cannot
// be read.
const QString NoJournalMessage = QStringLiteral(
    "Ошибка при построении отчета. Файл отчета не обнаружен. Возможно, Вы еще ничего не продали");

// With the defaults a sale brings 150 of revenue and 50 of profit, which the range test multiplies
// by the number of listed sales.
SaleRecord sale(const QString& date, const QString& sum = QStringLiteral("150"),
                const QString& purchasePrice = QStringLiteral("100"),
                const QString& qty = QStringLiteral("1"), const QString& category = QStringLiteral("Молоко"))
{
    // The sum is stored as the price too, whatever the quantity, and the code is "7" throughout.
    // The name carries the date, so that sales of different days differ in it.
    return {date, category, QStringLiteral("Сыр ") + date, qty, sum, sum, QStringLiteral("7"), purchasePrice};
}

QDate day(const char* text)
{
    // The text must have two-digit days and months, or the date comes out invalid.
    return QDate::fromString(QLatin1String(text), QStringLiteral("dd.MM.yyyy"));
}

class SalesReportBuildTest : public DataFolderTest
{
protected:
    // The copy of the journal's records that a build fills. It belongs to the fixture, not to one
    // build, so a test can build twice and see the copy replaced.
    SaleRowTable saleRows;

    // Adds to the journal in the order given, after what earlier calls wrote, so a sale's place in
    // the list is its position in the report as long as one call is made.
    void append(const std::vector<SaleRecord>& sales) const
    {
        for (const SaleRecord& s : sales)
            salesjournal::AppendSale(dir.path(), s);
    }

    // Reads the journal from the folder anew on each call, so sales appended between two builds
    // are seen by the second.
    salesreport::Report build(const char* start, const char* end, bool selectedGroupOnly = false,
                              const QString& group = {})
    {
        return salesreport::build(FileStorage(dir.path()), saleRows,
                                  {day(start), day(end), selectedGroupOnly, group, QStringLiteral("грн.")});
    }

    // The texts of one column from top to bottom, in the order the report lists the rows.
    static QStringList column(const salesreport::Report& report, int c)
    {
        QStringList out;
        for (qsizetype r = 0; r < report.rowCount(); ++r)
            out << report.cell(r, c);
        return out;
    }
};

} // namespace

TEST_F(SalesReportBuildTest, MissingJournalGivesTheMessageAndZeroTotals)
{
    // Nothing was appended, so the folder has no journal file; the totals must still be written
    // out as zero, not left empty.
    const auto report = build("01.01.2024", "31.12.2024");
    EXPECT_EQ(report.messages, QStringList{NoJournalMessage});
    EXPECT_EQ(report.rowCount(), 0);
    EXPECT_EQ(report.profitText, QStringLiteral("0 грн."));
    EXPECT_EQ(report.revenueText, QStringLiteral("0 грн."));
}

TEST_F(SalesReportBuildTest, EmptyJournalGivesNoMessageAndZeroTotals)
{
    // A file without records differs from a missing one: there is nothing to list, but also
    // nothing to tell the user.
    writeFile(salesjournal::FileName, {});
    const auto report = build("01.01.2024", "31.12.2024");
    EXPECT_TRUE(report.messages.isEmpty());
    EXPECT_EQ(report.rowCount(), 0);
    EXPECT_EQ(report.profitText, QStringLiteral("0 грн."));
    EXPECT_EQ(report.revenueText, QStringLiteral("0 грн."));
    EXPECT_EQ(saleRows.count(), 0);
}

// A range of days and what must come of it; the days are texts as day() takes them.
struct RangeCase
{
    const char* name;
    const char* start;
    const char* end;
    QStringList listed;
    QStringList messages;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SalesReportRangeTest : public SalesReportBuildTest, public testing::WithParamInterface<RangeCase>
{
};

TEST_P(SalesReportRangeTest, ListsTheSalesFromStartToEndDay)
{
    // The dates cross a year's end, where comparing them as texts would fail: "05.01.2010" sorts
    // before "20.12.2009". The struck-out sale of 26.12.2009 lies inside the first range and must
    // not be listed. The last record has a mark in front and no date behind it, and it must not
    // stop the reading as an unreadable date would.
    append({sale("19.12.2009"), sale("20.12.2009"), sale("25.12.2009"),
            sale(salesjournal::strikeOutMark("26.12.2009")), sale("05.01.2010"), sale("10.01.2010"),
            sale("11.01.2010"), sale("_xx")});
    const RangeCase& c = GetParam();
    const auto report = build(c.start, c.end);
    EXPECT_EQ(column(report, 0), c.listed);
    EXPECT_EQ(report.messages, c.messages);
    // Every record is in the copy, listed or not, struck out or not.
    EXPECT_EQ(saleRows.count(), 8);
    // The totals follow from the number of listed sales: the four of the first case make 600 of
    // revenue and 200 of profit.
    const int n = int(c.listed.size());
    EXPECT_EQ(report.revenueText, QString::number(150 * n) + QStringLiteral(" грн."));
    EXPECT_EQ(report.profitText, QString::number(50 * n) + QStringLiteral(" грн."));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SalesReportRangeTest,
    testing::Values(RangeCase{"YearsTurn",
                              "20.12.2009",
                              "10.01.2010",
                              {"20.12.2009", "25.12.2009", "05.01.2010", "10.01.2010"},
                              {}},
                    RangeCase{"InsideTheTurn", "21.12.2009", "09.01.2010", {"25.12.2009", "05.01.2010"}, {}},
                    RangeCase{"OneDay", "25.12.2009", "25.12.2009", {"25.12.2009"}, {}},
                    RangeCase{"StruckOutDayOnly", "26.12.2009", "26.12.2009", {}, {}},
                    RangeCase{"StartAfterEnd", "10.01.2010", "20.12.2009", {}, {StartAfterEndMessage}},
                    RangeCase{"NothingInRange", "01.01.2024", "31.12.2024", {}, {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The texts of one sale and the three figures the report works out from them: the purchase total,
// the profit and the profitability.
struct FiguresCase
{
    const char* name;
    const char* qty;
    const char* sum;
    const char* purchasePrice;
    QStringList shown; // "Зак", "Приб.", "Рент."
};

void PrintTo(const FiguresCase& c, std::ostream* os)
{
    *os << c.name;
}

class SalesReportFiguresTest : public SalesReportBuildTest, public testing::WithParamInterface<FiguresCase>
{
};

TEST_P(SalesReportFiguresTest, ComputesPurchaseProfitAndProfitability)
{
    const FiguresCase& c = GetParam();
    append({sale("01.02.2024", QLatin1String(c.sum), QLatin1String(c.purchasePrice), QLatin1String(c.qty))});
    const auto report = build("01.02.2024", "01.02.2024");
    ASSERT_EQ(report.rowCount(), 1);
    // Columns 7 to 9 are the computed ones. The purchase total is quantity times purchase price,
    // the profit is the sum less that total, and the profitability is the sum as a percentage of
    // it.
    EXPECT_EQ((QStringList{report.cell(0, 7), report.cell(0, 8), report.cell(0, 9)}), c.shown);
    EXPECT_EQ(report.cell(0, 4), QLatin1String(c.qty));
    EXPECT_EQ(report.cell(0, 6), QLatin1String(c.sum));
    // With a single row the totals must repeat that row's profit and sum.
    EXPECT_EQ(report.profitText, c.shown[1] + QStringLiteral(" грн."));
    EXPECT_EQ(report.revenueText, QLatin1String(c.sum) + QStringLiteral(" грн."));
}

// For "Fractions", 2 × 2,5 = 5, 12,5 − 5 = 7,5 and 12,5 / 5 = 250%. Halves round to the even
// neighbour: 1 / 8 is 12,5% and shows as "12%", 3 / 8 is 37,5% and shows as "38%". With a negative
// quantity the purchase total is -20, so a sum of -30 leaves -10 and still gives 150%.
INSTANTIATE_TEST_SUITE_P(
    Figures, SalesReportFiguresTest,
    testing::Values(FiguresCase{"TwiceOverHalf", "1", "150", "100", {"100", "50", "150%"}},
                    FiguresCase{"HalfDownToEven", "1", "1", "8", {"8", "-7", "12%"}},
                    FiguresCase{"HalfUpToEven", "1", "3", "8", {"8", "-5", "38%"}},
                    FiguresCase{"Fractions", "2", "12,5", "2,5", {"5", "7,5", "250%"}},
                    FiguresCase{"NegativeQuantity", "-2", "-30", "10", {"-20", "-10", "150%"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Each row's profit is taken whole into the total, so that no rounding residue of the running sum shows.
TEST_F(SalesReportBuildTest, ProfitTotalTakesEachRowsDifference)
{
    // The differences are -0,1 and 0, which add up to -0,1. Adding the second sum to the total
    // first and then taking its purchase off would go through 99,9 and leave about
    // -0,09999999999999.
    append({sale("01.02.2024", QStringLiteral("0,1"), QStringLiteral("0,2")),
            sale("01.02.2024", QStringLiteral("100"), QStringLiteral("100"))});
    const auto report = build("01.02.2024", "01.02.2024");
    ASSERT_EQ(report.rowCount(), 2);
    EXPECT_EQ(report.profitText, QStringLiteral("-0,1 грн."));
    EXPECT_EQ(report.revenueText, QStringLiteral("100,1 грн."));
}

TEST_F(SalesReportBuildTest, RecordTextsAreShownUnchanged)
{
    // The record keeps the code after the sum, while the report shows it in the third column,
    // before the name.
    const SaleRecord r{"03.02.2024", "Хлеб", "Батон нарезной", "2", "12,5", "25", "14", "9"};
    append({r});
    const auto report = build("01.02.2024", "29.02.2024");
    ASSERT_EQ(report.rowCount(), 1);
    QStringList cells;
    // The first seven columns come from the record; those after them are computed.
    for (int c = 0; c < 7; ++c)
        cells << report.cell(0, c);
    EXPECT_EQ(cells, (QStringList{r.SaleDate, r.Category, r.Code, r.Name, r.Qty, r.Price, r.Sum}));
    EXPECT_EQ(report.rows[0].position, 0);
}

TEST_F(SalesReportBuildTest, UncomputableSalesCountInTheRevenueOnly)
{
    // Revenue takes 150 + 40 + 7 + 5 + 3 = 205. Profit takes only the two listed sales, 50 and 3 −
    // 8 = -5, which makes 45.
    append({
        sale("01.02.2024", "150", "100"),      // listed
        sale("01.02.2024", "40", "0"),         // purchase total zero
        sale("01.02.2024", "7", "abc"),        // purchase price no number
        sale("01.02.2024", "5", "2", "x"),     // quantity no number
        sale("01.02.2024", "много", "2", "1"), // sum no number: not even in the revenue
        sale("01.02.2024", "3", "8"),          // listed
    });
    const auto report = build("01.02.2024", "01.02.2024");
    ASSERT_EQ(report.rowCount(), 2);
    EXPECT_EQ(report.rows[0].position, 0);
    // The position counts all the records in the journal, not just the listed ones, so the second
    // row points at record 5.
    EXPECT_EQ(report.rows[1].position, 5);
    EXPECT_EQ(report.revenueText, QStringLiteral("205 грн."));
    EXPECT_EQ(report.profitText, QStringLiteral("45 грн."));
    EXPECT_TRUE(report.messages.isEmpty());
}

// A chosen group and the categories of the rows it must let through.
struct GroupCase
{
    const char* name;
    QString group;
    QStringList categories; // of the listed rows
};

void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.name;
}

class SalesReportGroupTest : public SalesReportBuildTest, public testing::WithParamInterface<GroupCase>
{
};

TEST_P(SalesReportGroupTest, SelectedGroupListsOnlyItsOwnCategory)
{
    const QString longName = QStringLiteral("Молочные продукты и сыры"); // 24 characters, kept as 20
    // The categories test an exact match: a subcategory, an empty one, one cut to fit the field,
    // and one that differs only in case.
    append({sale("01.02.2024", "150", "100", "1", QStringLiteral("Молочное")),
            sale("01.02.2024", "150", "100", "1", QStringLiteral("Сыры")), // a subcategory of Молочное
            sale("01.02.2024", "150", "100", "1", QString()), sale("01.02.2024", "150", "100", "1", longName),
            sale("01.02.2024", "150", "100", "1", QStringLiteral("молочное"))});
    const GroupCase& c = GetParam();
    const auto report = build("01.02.2024", "01.02.2024", true, c.group);
    EXPECT_EQ(column(report, 1), c.categories);
}

// An empty group picks the sale without a category, not all of them. The full long name finds
// nothing, because the journal holds only its first 20 characters, the trailing space among them;
// that beginning does find the sale. A group with a character the code page lacks must not be
// taken for "Молочное".
INSTANTIATE_TEST_SUITE_P(
    Groups, SalesReportGroupTest,
    testing::Values(GroupCase{"ParentWithoutSubcategories", "Молочное", {"Молочное"}},
                    GroupCase{"NoNodeChosenYet", "", {""}},
                    GroupCase{"LongerThanTheJournalKeeps", "Молочные продукты и сыры", {}},
                    GroupCase{"TheKeptBeginning", "Молочные продукты и ", {"Молочные продукты и "}},
                    GroupCase{"NotInTheCodePage", "Молочное中", {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SalesReportBuildTest, AllGroupsIgnoresTheGroup)
{
    append({sale("01.02.2024", "150", "100", "1", QStringLiteral("А")),
            sale("01.02.2024", "150", "100", "1", QStringLiteral("Б"))});
    // The group is given, but the flag is off, so both categories are listed.
    EXPECT_EQ(build("01.02.2024", "01.02.2024", false, QStringLiteral("А")).rowCount(), 2);
}

TEST_F(SalesReportBuildTest, UnreadableDateStopsReadingAndKeepsWhatWasCounted)
{
    // The first sale adds 150 to the revenue and 50 to the profit; the second adds 20 to the
    // revenue alone, having no purchase total. Reading stops at "1.2.2024", so the last sale,
    // though good, is not counted: 170 and 50 remain.
    append({sale("01.02.2024", "150", "100"), sale("01.02.2024", "20", "0"), sale("1.2.2024"),
            sale("01.02.2024", "150", "100")});
    const auto report = build("01.02.2024", "01.02.2024");
    EXPECT_EQ(report.messages, QStringList{NoJournalMessage});
    EXPECT_EQ(report.rowCount(), 1);
    EXPECT_EQ(report.revenueText, QStringLiteral("170 грн."));
    EXPECT_EQ(report.profitText, QStringLiteral("50 грн."));
    // The copy holds the records read, the unreadable one included.
    EXPECT_EQ(saleRows.count(), 3);
}

TEST_F(SalesReportBuildTest, EveryBuildReplacesTheCopyAndAdvancesItsGeneration)
{
    append({sale("01.02.2024"), sale(salesjournal::strikeOutMark("02.02.2024")), sale("03.02.2024")});
    saleRows.reset();
    // Taken after the reset, so that the checks below count only what the builds add, whatever the
    // reset does to the number.
    const quint64 before = saleRows.generation;
    const auto first = build("03.02.2024", "03.02.2024");
    EXPECT_EQ(first.generation, before + 1);
    EXPECT_EQ(saleRows.generation, first.generation);
    ASSERT_EQ(saleRows.count(), 3);
    // The copy holds the journal's records byte for byte, not just those in the range.
    EXPECT_EQ(saleRows.records, *salesjournal::readRecords(dir.path()));
    // The second record starts 97 bytes in. The mark in front of the date pushes its last digit
    // out of the ten characters the field keeps, hence "_02.02.202".
    EXPECT_EQ(salesjournal::decodeRecord(saleRows.records.constData() + 97).SaleDate,
              QStringLiteral("_02.02.202"));
    ASSERT_EQ(first.rowCount(), 1);
    EXPECT_EQ(first.rows[0].position, 2);

    // The second build must start the copy over: four records, not three and four together.
    append({sale("03.02.2024")});
    const auto second = build("03.02.2024", "03.02.2024");
    EXPECT_EQ(second.generation, before + 2);
    EXPECT_EQ(saleRows.count(), 4);
    EXPECT_EQ(second.rowCount(), 2);
}

// A journal long enough to be read in parts side by side: the rows, the stop at an unreadable date and
// both totals must come out as one pass in journal order gives them, however the parts fall.
struct LongJournalCase
{
    const char* name;
    qsizetype unreadableAt; // -1: none
};

class SalesReportLongJournalTest : public ::testing::TestWithParam<LongJournalCase>
{
};

// Of the 98309 records, 1000 lies near the beginning and 95000 about 3300 before the end, so one
// stop leaves nearly the whole journal uncounted and the other only its tail.
INSTANTIATE_TEST_SUITE_P(Parts, SalesReportLongJournalTest,
                         ::testing::Values(LongJournalCase{"WholeJournal", -1},
                                           LongJournalCase{"StopInTheFirstPart", 1000},
                                           LongJournalCase{"StopNearTheEnd", 95000}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_P(SalesReportLongJournalTest, PartsAddUpInJournalOrder)
{
    // Sums of very different sizes, so that another order of adding changes the last digits.
    const std::vector<SaleRecord> kinds = {
        sale("01.02.2024", "0,1", "1"),      sale("01.02.2024", "999999", "3"),
        sale("02.02.2024", "3,3", "2", "2"), sale(salesjournal::strikeOutMark("01.02.2024"), "7", "1"),
        sale("01.02.2024", "-2", "1"),       sale("01.02.2024", "0,7", "0"),
        sale("05.02.2024", "11", "1"),
    };
    // The five extra records keep the count from dividing evenly into stretches of 32768.
    constexpr qsizetype Count = 3 * 32768 + 5;
    std::vector<QByteArray> encoded;
    encoded.reserve(kinds.size());
    // The few kinds are encoded once and their bytes repeated, which spares encoding nearly a
    // hundred thousand records one by one.
    for (const SaleRecord& kind : kinds)
        encoded.push_back(salesjournal::encodeRecord(kind));
    const QByteArray unreadable = salesjournal::encodeRecord(sale("1.2.2024"));
    QByteArray records;
    records.reserve(Count * salesjournal::RecordSize);
    std::vector<size_t> kindAt;
    kindAt.reserve(size_t(Count));
    std::uint64_t h = 1;
    for (qsizetype p = 0; p < Count; ++p) {
        h = h * 6364136223846793005ull + 1442695040888963407ull;
        // A kind is noted even where the unreadable record goes in, so that kindAt stays indexed
        // by journal position. The fixed start of h makes the journal the same on each run.
        kindAt.push_back(size_t((h >> 33) % kinds.size()));
        records += p == GetParam().unreadableAt ? unreadable : encoded[kindAt.back()];
    }

    // Kinds 3 (struck out) and 6 (out of range) do not count; kind 5 (nothing paid) is not listed.
    const double sums[] = {0.1, 999999, 3.3, 0, -2, 0.7, 0};
    // Quantity times purchase price by kind: 2 × 2 = 4 for the third. The zeros of kinds 3 and 6
    // are not used, as the loop skips them.
    const double purchases[] = {1, 3, 4, 0, 1, 0, 0};
    double revenue = 0;
    double profit = 0;
    std::vector<qint32> listed;
    // The number of records that count, which is also the position of the unreadable one when
    // there is one.
    const qsizetype read = GetParam().unreadableAt < 0 ? Count : GetParam().unreadableAt;
    for (qsizetype p = 0; p < read; ++p) {
        const size_t kind = kindAt[size_t(p)];
        if (kind == 3 || kind == 6)
            continue;
        // Added before the purchase total is looked at, so kind 5 brings its 0,7 to the revenue
        // without a row. The additions run in journal order, because the last digits of the
        // expected texts depend on it.
        revenue += sums[kind];
        if (purchases[kind] == 0)
            continue;
        profit += sums[kind] - purchases[kind];
        listed.push_back(qint32(p));
    }

    // This form of build takes the records themselves and needs neither a folder nor a
    // SaleRowTable. The range ends on 04.02.2024, which leaves out the sales of the 5th.
    const auto report = salesreport::build(
        records, {day("01.02.2024"), day("04.02.2024"), false, {}, QStringLiteral("грн.")});
    ASSERT_EQ(report.rowCount(), qsizetype(listed.size()));
    for (size_t i = 0; i < listed.size(); ++i)
        ASSERT_EQ(report.rows[i].position, listed[i]) << i;
    EXPECT_EQ(report.revenueText, numbers::general(revenue) + QStringLiteral(" грн."));
    EXPECT_EQ(report.profitText, numbers::general(profit) + QStringLiteral(" грн."));
    EXPECT_EQ(report.messages, GetParam().unreadableAt < 0 ? QStringList() : QStringList{NoJournalMessage});
    // The report keeps the records up to and including the unreadable one: a stop at 1000 leaves
    // 1001.
    EXPECT_EQ(report.records.size(),
              (GetParam().unreadableAt < 0 ? Count : read + 1) * salesjournal::RecordSize);
}
