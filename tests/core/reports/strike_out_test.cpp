// The strike-out of a sale, over the state and the journal alone.

#include "files/file_storage.h"
#include "reports/strike_out.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"
#include "support/journal_sales.h"

namespace {

SaleRecord sale(const QString& date, const QString& name)
{
    return {date, QStringLiteral("Молоко"), name, "1", "10", "10", "1", "5"};
}

class StrikeOutTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};

    void SetUp() override
    {
        salesjournal::AppendSale(dir.path(), sale("19.12.2024", "Кефир"));
        salesjournal::AppendSale(dir.path(), sale("20.12.2024", "Айран"));
        state.SaleRows.records = *salesjournal::readRecords(dir.path());
        ++state.SaleRows.generation;
    }
};

} // namespace

TEST_F(StrikeOutTest, OnlyARowOfTheCurrentCopyMayBeStruckOut)
{
    const quint64 current = state.SaleRows.generation;
    const struct
    {
        std::optional<qint32> position;
        quint64 generation;
        std::optional<qint32> strikable;
    } cases[] = {
        {0, current, 0},
        {1, current, 1},
        {std::nullopt, current, std::nullopt}, // an empty row
        {2, current, std::nullopt},            // beyond the copy
        {1, current - 1, std::nullopt},        // a build from before a restore
    };
    for (const auto& c : cases)
        EXPECT_EQ(salesreport::strikablePosition(state, c.position, c.generation), c.strikable);
}

TEST_F(StrikeOutTest, MarksTheDateOfThatRecordOnly)
{
    salesreport::strikeOut(state, 1);
    const auto sales = journalsales::read(dir.path());
    ASSERT_TRUE(sales);
    ASSERT_EQ(sales->size(), 2u);
    EXPECT_EQ((*sales)[0].record, sale("19.12.2024", "Кефир"));
    // The mark takes the date field's first character; the date keeps what fits after it.
    EXPECT_EQ((*sales)[1].record, sale("_20.12.202", "Айран"));
}

// A record that changed in the file since the report read it is not written over; the one the report
// read is struck out once, and striking the same stale row again is refused too.
TEST_F(StrikeOutTest, ARecordChangedSinceTheReportReadItIsLeftAlone)
{
    const QByteArray journal = readFile(salesjournal::FileName);
    const struct
    {
        const char* name;
        QByteArray onDisk;
    } cases[] = {
        {"another sale in its place",
         journal.left(salesjournal::RecordSize) + salesjournal::encodeRecord(sale("20.12.2024", "Ряженка"))},
        {"struck out already",
         journal.left(salesjournal::RecordSize) + salesjournal::encodeRecord(sale("_20.12.202", "Айран"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(salesjournal::FileName, c.onDisk);
        try {
            salesreport::strikeOut(state, 1);
            ADD_FAILURE() << "struck out";
        } catch (const SkladixError& e) {
            EXPECT_EQ(e.text(), "Продажа не вычеркнута: запись в файле Sale.db изменена другой программой. "
                                "Постройте отчёт заново");
        }
        EXPECT_EQ(readFile(salesjournal::FileName), c.onDisk);
    }
}
