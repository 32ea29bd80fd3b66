/*
 * Checks that a receipt line is either sold or taken back when the program is killed or the disk
 * fails. A sale changes both the goods file and the journal, so an intent with the stock before
 * and after and the journal's former length is put on disk first and removed last. The start-up
 * tests lay down the files as a stopped program would leave them, call startrecovery::run and
 * compare the files and the returned text, where nullopt means there is nothing to tell. The
 * commit tests run receipt::commit over an opened AppState, some with failing disk calls or an
 * intent left behind.
 */
#include "files/file_storage.h"
#include "sales/receipt_commit.h"
#include "sales/sale_intent.h"
#include "startup/start_recovery.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"
#include "support/injected_fault.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Only the quantity varies. The total stays 25, which is 2 times 12,5, so sale("2") equals byte
// for byte the record that the receipt line used below appends; sale("1") is just an earlier
// record that can be told from it.
SaleRecord sale(const QString& qty)
{
    return {
        QStringLiteral("21.12.2024"), QStringLiteral("Молоко"), QStringLiteral("Сыр"), qty,
        QStringLiteral("12,5"),       QStringLiteral("25"),     QStringLiteral("1"),   QStringLiteral("5")};
}

// One item, code 1, with 10 on hand, and a journal of one sale.
class SaleIntentTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), QStringLiteral("10"))});
        writeFile(salesjournal::FileName, salesjournal::encodeRecord(sale("1")));
    }
    // Reads the disk anew at each call, so it shows what recovery or a commit left there and not
    // the table in memory. Decoding starts at the file's first byte, so this is the first record,
    // and the file must hold one.
    QString stock() const { return goodsfile::decodeRecord(readFile(goodsfile::FileName).constData()).Qty; }
    void setStock(const QString& qty) const
    {
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), qty)});
    }
    // Describes a line that takes item 1 from 10 to 8. The length is the journal's size before the
    // line, or -1 when there was no journal. A failed ASSERT here ends only this helper, not the
    // test that called it.
    void writeIntent(qint64 journalLength) const
    {
        ASSERT_TRUE(saleintent::write(dir.path(), {1, "10", "8", journalLength, 2}));
    }
};

TEST_F(SaleIntentTest, EncodesAndDecodesAndRefusesTornText)
{
    const saleintent::Intent intent{12, "-3", "-5", 970, 14, 256};
    const QByteArray bytes = saleintent::encode(intent);
    EXPECT_EQ(bytes, "SKLXSALE 1\n12\n-3\n-5\n970\n14\n256\nend\n");
    EXPECT_EQ(saleintent::decode(bytes), intent);
    // Tries every shorter text, from the empty one to one that lacks just the last newline, so a
    // write stopped at any byte cannot pass for a whole intent.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(saleintent::decode(bytes.left(cut))) << cut;
    // An intent of a program that kept no movement log leaves the log alone.
    const saleintent::Intent older{12, "-3", "-5", 970, 14, -2};
    // "end" may follow the fifth value as well as the sixth; the absent sixth then reads as -2.
    EXPECT_EQ(saleintent::decode("SKLXSALE 1\n12\n-3\n-5\n970\n14\nend\n"), older);
}

// The last two fields go together: stock 10 with one record is a line taken back, stock 8 with two
// records is a line sold.
struct SettleCase
{
    const char* name;
    const char* stockOnDisk; // what Base.db holds when the program was killed
    int journalBytesWritten; // of the line's record, when the program was killed
    const char* stockAfter;  // after the start-up
    int journalRecordsAfter;
};

// GoogleTest finds this by argument type and prints the name instead of the struct's bytes.
void PrintTo(const SettleCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettleTest : public SaleIntentTest, public testing::WithParamInterface<SettleCase>
{
};

// The journal decides the outcome: a whole second record means the line is sold, anything less
// means the old stock is put back and the journal cut to its former length.
TEST_P(SettleTest, TheStartUpFinishesOrTakesBackTheLine)
{
    const SettleCase& c = GetParam();
    writeIntent(salesjournal::RecordSize);
    setStock(QString::fromUtf8(c.stockOnDisk));
    writeFile(salesjournal::FileName, salesjournal::encodeRecord(sale("1")) +
                                          salesjournal::encodeRecord(sale("2")).left(c.journalBytesWritten));

    EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt);

    EXPECT_FALSE(QFile::exists(path(saleintent::FileName)));
    EXPECT_EQ(stock(), c.stockAfter);
    const QByteArray journal = readFile(salesjournal::FileName);
    EXPECT_EQ(journal.size(), c.journalRecordsAfter * salesjournal::RecordSize);
    // The earlier sale must come through untouched whichever way the line is settled.
    EXPECT_EQ(journal.left(salesjournal::RecordSize), salesjournal::encodeRecord(sale("1")));
}

// The stock is written before the journal, hence no case with a record but the old stock. With
// InTheRecord the disk holds 8 and 50 bytes of the second record, so the stock returns to 10 and
// those bytes are cut off. With AfterTheRecord the 97 bytes are the whole record, so 8 stands and
// only the intent is left to remove.
INSTANTIATE_TEST_SUITE_P(Kills, SettleTest,
                         testing::Values(SettleCase{"BeforeTheStock", "10", 0, "10", 1},
                                         SettleCase{"AfterTheStock", "8", 0, "10", 1},
                                         SettleCase{"InTheRecord", "8", 50, "10", 1},
                                         SettleCase{"AfterTheRecord", "8", 97, "8", 2}),
                         [](const testing::TestParamInfo<SettleCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(SaleIntentTest, TheFirstSaleTakenBackLeavesNoJournal)
{
    ASSERT_TRUE(QFile::remove(path(salesjournal::FileName)));
    // The -1 tells recovery to remove the journal altogether. Cutting the 10 torn bytes to length
    // zero would leave an empty file where there was none.
    writeIntent(-1);
    setStock("8");
    writeFile(salesjournal::FileName, salesjournal::encodeRecord(sale("2")).left(10));

    EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt);

    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
    EXPECT_EQ(stock(), "10");
}

TEST_F(SaleIntentTest, ADamagedIntentIsShownAndKept)
{
    // The text ends after two values, so recovery cannot know what to restore. It has to report
    // this, change nothing and keep the intent.
    writeFile(saleintent::FileName, "SKLXSALE 1\n1\n10\n");
    EXPECT_EQ(startrecovery::run(dir.path()),
              "Не удалось завершить прерванную продажу: файл Sale.intent повреждён");
    EXPECT_TRUE(QFile::exists(path(saleintent::FileName)));
    EXPECT_EQ(stock(), "10");
}

TEST_F(SaleIntentTest, StaleTemporaryFilesGoAndAKeptFormerFileComesBack)
{
    // A "-new" file is a replacement that was never put in place, so it is dropped, also inside a
    // backup folder. An "-old" file is put back only if the file itself is gone: settings.ini
    // returns from its former copy, while Base.db exists and its former copy is deleted.
    writeFile("List.db.skladix-new", "half");
    QDir().mkpath(path("Back_UP/21.12.2024_09.05.07"));
    writeFile("Back_UP/21.12.2024_09.05.07/Sale.db.skladix-new", "half");
    writeFile("settings.ini.skladix-old", "[Main]\r\n");
    writeFile("Base.db.skladix-old", "old");

    EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt);

    EXPECT_FALSE(QFile::exists(path("List.db.skladix-new")));
    EXPECT_FALSE(QFile::exists(path("Back_UP/21.12.2024_09.05.07/Sale.db.skladix-new")));
    EXPECT_FALSE(QFile::exists(path("Base.db.skladix-old")));
    EXPECT_EQ(stock(), "10");
    EXPECT_EQ(readFile("settings.ini"), "[Main]\r\n");
}

// A receipt line whose journal record cannot be put on disk leaves neither file changed, stays in
// the receipt and is journaled once by the retry.
TEST_F(SaleIntentTest, AJournalSyncFailureLeavesTheLineUnsoldInBothFiles)
{
    AppState state(dir.path(), fileStorage(dir.path()));
    ASSERT_TRUE(goodsfile::Open(state));
    state.Receipt = {{"1", "Сыр", "2", "12,5", "25"}};
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    const QByteArray journalBefore = readFile(salesjournal::FileName);
    {
        // Syncs: the intent, its folder, Base.db; the fourth is the journal's.
        InjectedFault fault(4, {EIO}, fileio::Call::Sync);
        EXPECT_THROW(receipt::commit(state, "21.12.2024"), SkladixError);
        // Without this check the test could pass on an error that had nothing to do with the
        // injected fault.
        ASSERT_TRUE(fault.fired());
    }
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
    EXPECT_EQ(readFile(salesjournal::FileName), journalBefore);
    EXPECT_FALSE(QFile::exists(path(saleintent::FileName)));
    // The table in memory has to go back too, or the retry would count down from 8 instead of 10.
    EXPECT_EQ(state.GoodsTable[1].Qty, "10");
    EXPECT_EQ(state.Receipt.size(), 1u);

    // The fault ended with its scope, so the same receipt now goes through. Exactly one record is
    // added, which shows that the failed try left nothing behind.
    receipt::commit(state, "21.12.2024");
    EXPECT_EQ(readFile(salesjournal::FileName), journalBefore + salesjournal::encodeRecord(sale("2")));
    EXPECT_EQ(stock(), "8");
}

TEST_F(SaleIntentTest, NoSaleWhileALineIsLeftUnsettled)
{
    AppState state(dir.path(), fileStorage(dir.path()));
    ASSERT_TRUE(goodsfile::Open(state));
    state.Receipt = {{"1", "Сыр", "2", "12,5", "25"}};
    writeIntent(salesjournal::RecordSize);
    // Caught by hand because the text is checked as well as the type.
    try {
        receipt::commit(state, "21.12.2024");
        FAIL() << "sold";
    } catch (const SkladixError& e) {
        EXPECT_EQ(e.text(), "Прерванная продажа не завершена (файл Sale.intent): перезапустите программу");
    }
    // Still one record: the sale is refused before it reaches the journal.
    EXPECT_EQ(readFile(salesjournal::FileName).size(), salesjournal::RecordSize);
}

} // namespace

namespace {

// The journal's record reached the file, and neither its cut nor the rest of the take-back can be
// put on disk: the error says so, and no sale runs until the next start settles the line.
TEST_F(SaleIntentTest, ALineThatCannotBeTakenBackIsSaidAndBlocksSalesUntilTheNextStart)
{
    AppState state(dir.path(), fileStorage(dir.path()));
    ASSERT_TRUE(goodsfile::Open(state));
    state.Receipt = {{"1", "Сыр", "2", "12,5", "25"}};
    int syncs = 0;
    // Only syncs are counted, as the increment runs only after the call is seen to be a sync. Cuts
    // fail once the sixth sync has been asked for. The hook holds a reference to the local
    // counter, so it must be cleared before this test returns.
    fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
        // From the journal's sync on (the sixth, after the movement log's record and its folder),
        // every sync and cut fails.
        if ((call == fileio::Call::Sync && ++syncs >= 6) || (call == fileio::Call::Truncate && syncs >= 6))
            return fileio::Fault{EIO};
        return std::nullopt;
    });
    try {
        receipt::commit(state, "21.12.2024");
        // Not FAIL(), which would return at once and leave the hook set with a reference to a dead
        // counter.
        ADD_FAILURE() << "sold";
    } catch (const SkladixError& e) {
        EXPECT_EQ(e.text(),
                  "Продажа остановлена на строке 1 чека: Ошибка ввода-вывода: не удалось записать файл "
                  "Sale.db; запись могла остаться в файле: его не удалось вернуть к прежней длине; "
                  "строку не удалось отменить в файлах, её продажа будет завершена или отменена при "
                  "следующем запуске программы. Ничего не продано.");
    }
    fileio::setFaultHook({});
    EXPECT_TRUE(QFile::exists(path(saleintent::FileName)));
    // The hook is gone by now, so it is the intent left on disk that stops this sale.
    EXPECT_THROW(receipt::commit(state, "21.12.2024"), SkladixError);
    // The sync failed but the bytes had been written and could not be cut, so the journal holds
    // two records.
    EXPECT_EQ(readFile(salesjournal::FileName).size(), 2 * salesjournal::RecordSize);

    // The next start finds the record whole: the line was sold, once.
    EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt);
    // Whatever the failed take-back left in Base.db, the whole record settles the stock at 8.
    EXPECT_EQ(stock(), "8");
    EXPECT_EQ(readFile(salesjournal::FileName).size(), 2 * salesjournal::RecordSize);
    EXPECT_FALSE(QFile::exists(path(saleintent::FileName)));
}

} // namespace

TEST_F(SaleIntentTest, AnIntentThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    // A hang ends the test program instead of stalling the whole run.
    ::alarm(60);
    // Opening a pipe to read normally waits for a writer, and none comes here, so recovery has to
    // look at the file's kind first.
    makeFifo(saleintent::FileName);
    EXPECT_EQ(startrecovery::run(dir.path()),
              "Не удалось завершить прерванную продажу: файл Sale.intent не является обычным файлом");
    EXPECT_EQ(filekind::of(path(saleintent::FileName)), filekind::Kind::Other);
    EXPECT_EQ(stock(), "10");
    ::alarm(0);
}

TEST_F(SaleIntentTest, AHugeIntentIsNotReadWhole)
{
    const qint64 size = qint64(256) << 20;
    // These lines alone would decode as a whole intent; it is the bytes added by the resize that
    // make it damaged.
    writeFile(saleintent::FileName, "SKLXSALE 1\n1\n10\n8\n97\n2\nend\n");
    ASSERT_TRUE(QFile::resize(path(saleintent::FileName), size));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);

    EXPECT_EQ(startrecovery::run(dir.path()),
              "Не удалось завершить прерванную продажу: файл Sale.intent повреждён");

    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // On Linux ru_maxrss is in kilobytes, so the limit is 65536 KB, or 64 MB, a quarter of the 256
    // MB file. The peak never falls, so the difference is growth during the run.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 << 10) << "kilobytes more at the peak";
    EXPECT_EQ(QFileInfo(path(saleintent::FileName)).size(), size);
}

// The intent was removed and the files agree, but the folder's sync of the removal failed: the
// start-up says so, and not that the sale could not be settled.
TEST_F(SaleIntentTest, AnUnsyncedRemovalIsSaidAsWhatHappened)
{
    // With 97 bytes the second record is whole and the sale stands at 8; with 50 it is torn and
    // the stock goes back to 10.
    const struct
    {
        int journalBytesWritten;
        const char* stockAfter;
        const char* said;
    } cases[] = {{97, "8", "Прерванная продажа проведена"}, {50, "10", "Прерванная продажа отменена"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // The former round settled and removed these files' state, so all three are laid down
        // again.
        writeIntent(salesjournal::RecordSize);
        setStock("8");
        writeFile(salesjournal::FileName,
                  salesjournal::encodeRecord(sale("1")) +
                      salesjournal::encodeRecord(sale("2")).left(c.journalBytesWritten));
        bool removing = false;
        fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
            // Stays true from the first removal on. The syncs that settle the stock and journal
            // before it succeed, and only those after it fail.
            removing = removing || call == fileio::Call::Remove;
            if (removing && call == fileio::Call::Sync)
                return fileio::Fault{EIO};
            return std::nullopt;
        });
        const auto said = startrecovery::run(dir.path());
        // Cleared before the checks, since the hook refers to a variable of this round.
        fileio::setFaultHook({});

        EXPECT_EQ(said, QString::fromUtf8(c.said) +
                            QStringLiteral(", но удаление файла Sale.intent, возможно, не записано на диск"));
        EXPECT_FALSE(QFile::exists(path(saleintent::FileName)));
        EXPECT_EQ(stock(), c.stockAfter);
    }
}
