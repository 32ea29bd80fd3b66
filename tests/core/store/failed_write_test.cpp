/*
 * Makes file calls fail on purpose and checks that a write reported as failed leaves the data
 * files byte for byte as they were. The fixture wraps four record writes as functions returning
 * bool, so one parameterised test can run each of them with a failing write and a failing sync.
 * Further tests cover a full disk, an undo that fails itself, files created anew, the sync of the
 * folder and things standing at a temporary name. A fault lasts as long as its guard object, so
 * the files are compared after that scope has closed.
 */
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"
#include "support/file_size_limit.h"
#include "support/injected_fault.h"

#include <QDir>
#include <functional>
#include <unistd.h>

namespace {

// Only the name varies, which is enough to tell the records apart.
SaleRecord sale(const QString& name)
{
    return {QStringLiteral("21.12.2024"), QStringLiteral("Молоко"), name,
            QStringLiteral("2"),          QStringLiteral("12,5"),   QStringLiteral("25"),
            QStringLiteral("1"),          QStringLiteral("9")};
}

// Each record write over a folder of two goods and two sales.
class FailedWriteTest : public DataFolderTest
{
public:
    AppState state{dir.path(), fileStorage(dir.path())};

    void SetUp() override
    {
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр")),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"))});
        writeFile(salesjournal::FileName, salesjournal::encodeRecord(sale(QStringLiteral("Сыр"))) +
                                              salesjournal::encodeRecord(sale(QStringLiteral("Кефир"))));
        ASSERT_TRUE(goodsfile::Open(state));
    }

    // True when the write reported success.
    bool appendSale()
    {
        // Only SkladixError counts as a reported failure; another exception would escape and fail
        // the test.
        try {
            salesjournal::AppendSale(dir.path(), sale(QStringLiteral("Творог")));
            return true;
        } catch (const SkladixError&) {
            return false;
        }
    }
    bool save()
    {
        // The new item needs its table entry, its code and the raised count before Save. The entry
        // stays in memory even if the write fails, because the tests compare files only. Save
        // reports failure by its result, where the other three writes throw.
        state.GoodsTable.push_back(goods(QStringLiteral("Молоко"), QStringLiteral("Творог")));
        state.GoodsTable.back().Code = QStringLiteral("3");
        ++state.GoodsCount;
        return goodsfile::Save(state);
    }
    bool reg()
    {
        // The name is changed in memory first and EditCode selects the item to store, so both must
        // be set before Reg.
        state.GoodsTable[2].Name = QStringLiteral("Ряженка");
        state.EditCode = 2;
        try {
            goodsfile::Reg(state);
            return true;
        } catch (const SkladixError&) {
            return false;
        }
    }
    bool strikeOut()
    {
        // Index 1 is the second record, "Кефир". The other fields must equal the stored ones, so
        // that only the date changes.
        SaleRecord record = sale(QStringLiteral("Кефир"));
        record.SaleDate = salesjournal::strikeOutMark(record.SaleDate);
        try {
            salesjournal::regsale(dir.path(), 1, record);
            return true;
        } catch (const SkladixError&) {
            return false;
        }
    }
};

struct FaultCase
{
    const char* name;
    // Points to one of the fixture's write functions. They are public there because the table of
    // cases takes their addresses from outside the class.
    bool (FailedWriteTest::*write)();
    fileio::Call call;
    fileio::Fault fault;
};

class FailedRecordWriteTest : public FailedWriteTest, public testing::WithParamInterface<FaultCase>
{
};

TEST_P(FailedRecordWriteTest, AWriteReportedAsFailedLeavesBothFilesAsTheyWere)
{
    const FaultCase& c = GetParam();
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    const QByteArray salesBefore = readFile(salesjournal::FileName);
    bool ok;
    {
        // The 1 makes the first call of the given kind fail. The scope ends before the files are
        // read back.
        InjectedFault fault(1, c.fault, c.call);
        ok = (this->*c.write)();
        // Without this check a case could pass although its write never reached the call meant to
        // fail.
        ASSERT_TRUE(fault.fired());
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
    EXPECT_EQ(readFile(salesjournal::FileName), salesBefore);
}

constexpr fileio::Fault Eio{EIO};
constexpr fileio::Fault HalfThenFull{ENOSPC, true};

// Each write is tried with both faults because they leave different things to undo: a failed write
// may have stored part of the data, while a failed sync comes after the new bytes were handed
// over. The last argument names the tests after their cases, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Writes, FailedRecordWriteTest,
    testing::Values(
        FaultCase{"AppendSaleWrite", &FailedWriteTest::appendSale, fileio::Call::Write, HalfThenFull},
        FaultCase{"AppendSaleSync", &FailedWriteTest::appendSale, fileio::Call::Sync, Eio},
        FaultCase{"SaveWrite", &FailedWriteTest::save, fileio::Call::Write, HalfThenFull},
        FaultCase{"SaveSync", &FailedWriteTest::save, fileio::Call::Sync, Eio},
        FaultCase{"RegWrite", &FailedWriteTest::reg, fileio::Call::Write, HalfThenFull},
        FaultCase{"RegSync", &FailedWriteTest::reg, fileio::Call::Sync, Eio},
        FaultCase{"StrikeOutWrite", &FailedWriteTest::strikeOut, fileio::Call::Write, HalfThenFull},
        FaultCase{"StrikeOutSync", &FailedWriteTest::strikeOut, fileio::Call::Sync, Eio}),
    [](const testing::TestParamInfo<FaultCase>& tested) { return std::string(tested.param.name); });

// A full disk: the record reaches the file only in part.
TEST_F(FailedWriteTest, AnAppendCutOffByAFullDiskIsCutBackToTheFormerLength)
{
    const QByteArray salesBefore = readFile(salesjournal::FileName);
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    bool appended, saved;
    {
        // Both writes run under the same limit, which ends with the scope so that the retry can go
        // through.
        FileSizeLimit limit(250);
        appended = appendSale();
        saved = save();
    }
    EXPECT_FALSE(appended);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(salesjournal::FileName), salesBefore);
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);

    // The retry journals the sale once.
    EXPECT_TRUE(appendSale());
    // The journal is read in steps of one record size, so a leftover piece of the failed record
    // would shift every record after it. The expected file is therefore the old bytes plus exactly
    // one record.
    EXPECT_EQ(readFile(salesjournal::FileName), salesBefore + salesjournal::encodeRecord(sale("Творог")));
}

TEST_F(FailedWriteTest, AFailedCutBackIsSaidInTheError)
{
    const QByteArray salesBefore = readFile(salesjournal::FileName);
    // The failing sync makes the append fail, and the failing truncate then stops it from being
    // undone. The write itself goes through.
    fileio::setFaultHook([](fileio::Call call) -> std::optional<fileio::Fault> {
        if (call == fileio::Call::Sync || call == fileio::Call::Truncate)
            return Eio;
        return std::nullopt;
    });
    try {
        salesjournal::AppendSale(dir.path(), sale(QStringLiteral("Творог")));
        FAIL() << "no error";
    } catch (const SkladixError& e) {
        EXPECT_EQ(e.text(), "Ошибка ввода-вывода: не удалось записать файл Sale.db; запись могла остаться в "
                            "файле: его не удалось вернуть к прежней длине");
    }
    // The hook stays set after the try block and would act on later file calls too.
    fileio::setFaultHook({});
    // Only the former length is compared, since the new record may still follow it.
    EXPECT_EQ(readFile(salesjournal::FileName).left(salesBefore.size()), salesBefore);
}

TEST_F(FailedWriteTest, AFirstSaleThatFailsLeavesNoJournalBehind)
{
    // With no journal the append has to create one, so undoing it means removing the file, not
    // leaving it empty.
    ASSERT_TRUE(QFile::remove(path(salesjournal::FileName)));
    {
        InjectedFault fault(1, Eio, fileio::Call::Write);
        EXPECT_FALSE(appendSale());
    }
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
}

} // namespace

namespace {

// A new file, or a file put in place by a rename, is not on disk until its folder is synced.
TEST_F(FailedWriteTest, AFailedFolderSyncIsAFailedWrite)
{
    // With both files gone, the append and the save below have to create them. The category file
    // is kept, with known content, to cover the replacement of an existing file.
    ASSERT_TRUE(QFile::remove(path(salesjournal::FileName)));
    ASSERT_TRUE(QFile::remove(path(goodsfile::FileName)));
    state.clearGoods();
    const QString list = path(categoryfile::FileName);
    writeFile(categoryfile::FileName, "former");
    {
        // The second sync of each write is its folder's.
        InjectedFault fault(2, Eio, fileio::Call::Sync);
        EXPECT_FALSE(appendSale());
    }
    {
        InjectedFault fault(2, Eio, fileio::Call::Sync);
        state.GoodsTable.push_back(goods(QStringLiteral("Молоко"), QStringLiteral("Сыр")));
        // The count is 2 for a single item because codes start at 1 and slot 0 of the table is not
        // an item.
        state.GoodsCount = 2;
        EXPECT_FALSE(goodsfile::Save(state));
    }
    {
        InjectedFault fault(2, Eio, fileio::Call::Sync);
        EXPECT_FALSE(categoryfile::write(list, {{0, QStringLiteral("Молоко")}}));
    }
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
    EXPECT_FALSE(QFile::exists(path(goodsfile::FileName)));
    EXPECT_EQ(readFile(categoryfile::FileName), "former");
    // The listing also shows that no temporary file was left by the three failed writes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{categoryfile::FileName});
}

} // namespace

// What stands at a replacement's temporary name, a link out of the folder or a FIFO, is put aside
// unopened, and the replacement goes on.
TEST_F(FailedWriteTest, AReplacementNeverOpensWhatStandsAtItsTemporaryName)
{
    // The link points here. Writing through it would overwrite this text, which is compared at the
    // end.
    QTemporaryDir outside;
    const QString target = outside.filePath("target");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("outside");
    }
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(path("List.db.skladix-new")).constData()),
              0);
    // Opening a FIFO for writing can block until there is a reader, so a replacement that opened
    // it could hang.
    makeFifo("settings.ini.skladix-new");

    EXPECT_TRUE(fileio::replace(path("List.db"), QByteArray("tree")));
    EXPECT_TRUE(fileio::replace(path("settings.ini"), QByteArray("[Main]\r\n")));

    EXPECT_EQ(readFile("List.db"), "tree");
    EXPECT_EQ(readFile("settings.ini"), "[Main]\r\n");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "outside");
    // QDir::System adds FIFOs to the listing, which QDir::Files alone would leave out, so a FIFO
    // still standing at the temporary name would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name),
              (QStringList{"Base.db", "List.db", "Sale.db", "settings.ini"}));
}
