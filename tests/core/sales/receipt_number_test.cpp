#include "files/file_storage.h"
#include "sales/receipt_commit.h"
#include "sales/receipt_number.h"
#include "sales/sale_intent.h"
#include "startup/start_recovery.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "support/data_folder_test.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Today = QStringLiteral("21.12.2024");

ReceiptLine cheese(const QString& qty)
{
    return {"1", QStringLiteral("Сыр"), qty, "12,5", QString::number(12.5 * qty.toInt()).replace(u'.', u',')};
}
ReceiptLine kefir()
{
    return {"2", QStringLiteral("Кефир"), "1", "11", "11"};
}

// A: code 1, 10 on hand; B: code 2, 4 on hand; no journal yet.
class ReceiptNumberTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "10"),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "4")});
    }
    std::unique_ptr<AppState> loaded(const QString& folder) const
    {
        auto state = std::make_unique<AppState>(folder, fileStorage(folder));
        EXPECT_TRUE(goodsfile::Open(*state));
        return state;
    }
    qint64 journalRecords(const QString& folder) const
    {
        return QFileInfo(folder + u'/' + salesjournal::FileName).size() / salesjournal::RecordSize;
    }
};

TEST_F(ReceiptNumberTest, EachReceiptSoldTakesTheNextNumberAndOneThatSoldNothingTakesNone)
{
    auto state = loaded(dir.path());
    EXPECT_EQ(receiptnumber::last(dir.path()), 0);
    // Taken back before the first receipt: no file, as before.
    state->Receipt = {cheese("1")};
    {
        FileSizeLimit limit(100);
        EXPECT_THROW(receipt::commit(*state, Today), SkladixError);
    }
    EXPECT_FALSE(QFile::exists(path(receiptnumber::FileName)));
    EXPECT_EQ(state->lastSold.number, 0);

    state->Receipt = {cheese("2"), kefir()};
    receipt::commit(*state, Today, {}, QStringLiteral("50"));
    EXPECT_EQ(receiptnumber::last(dir.path()), 1);
    EXPECT_EQ(state->lastSold.number, 1);
    EXPECT_EQ(state->lastSold.date, Today);
    EXPECT_EQ(state->lastSold.lines, (std::vector<ReceiptLine>{cheese("2"), kefir()}));
    EXPECT_EQ(state->lastSold.received, "50");

    // The first line cannot be written: nothing sold, no number taken, the last sale stays the slip's.
    state->Receipt = {cheese("1")};
    {
        FileSizeLimit limit(100);
        EXPECT_THROW(receipt::commit(*state, Today, {}, QStringLiteral("20")), SkladixError);
    }
    EXPECT_EQ(receiptnumber::last(dir.path()), 1);
    EXPECT_EQ(state->lastSold.number, 1);

    // Stopped at its second line: the first is sold under the next number, the rest under the one after.
    state->Receipt = {cheese("1"), kefir()};
    {
        // Room for the third records of the movement log (to byte 384) and of the journal (to byte
        // 291), not for the fourth of either.
        FileSizeLimit limit(386);
        EXPECT_THROW(receipt::commit(*state, Today), SkladixError);
    }
    EXPECT_EQ(receiptnumber::last(dir.path()), 2);
    EXPECT_EQ(state->lastSold.number, 2);
    EXPECT_EQ(state->lastSold.lines, std::vector<ReceiptLine>{cheese("1")});
    receipt::commit(*state, Today);
    EXPECT_EQ(state->lastSold.number, 3);
    EXPECT_EQ(state->lastSold.lines, std::vector<ReceiptLine>{kefir()});
    EXPECT_EQ(readFile(receiptnumber::FileName), "3\n");
}

TEST_F(ReceiptNumberTest, AFileThatHoldsNoNumberStopsTheSaleBeforeAnyWrite)
{
    auto state = loaded(dir.path());
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    for (const QByteArray& damaged :
         {QByteArray(""), QByteArray("12"), QByteArray("-1\n"), QByteArray("1 2\n"), QByteArray("x\n"),
          QByteArray("1234567890123456789\n")}) {
        writeFile(receiptnumber::FileName, damaged);
        state->Receipt = {cheese("1")};
        try {
            receipt::commit(*state, Today);
            ADD_FAILURE() << damaged.constData() << ": sold";
        } catch (const SkladixError& e) {
            EXPECT_EQ(e.text(), "Продажа невозможна: файл Receipt.number не содержит номера последнего чека. "
                                "Исправьте или удалите его");
        }
        EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
        EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
        EXPECT_EQ(readFile(receiptnumber::FileName), damaged);
    }
}

TEST_F(ReceiptNumberTest, TheIntentOfAReceiptsFirstLineCarriesItsNumber)
{
    const saleintent::Intent intent{12, "-3", "-5", 970, 14, 256, 7};
    const QByteArray bytes = saleintent::encode(intent);
    EXPECT_EQ(bytes, "SKLXSALE 1\n12\n-3\n-5\n970\n14\n256\nreceipt 7\nend\n");
    // Without the movement log's line, as a program without the log wrote it.
    EXPECT_EQ(saleintent::decode("SKLXSALE 1\n12\n-3\n-5\n970\n14\nreceipt 7\nend\n"),
              (saleintent::Intent{12, "-3", "-5", 970, 14, -2, 7}));
    EXPECT_EQ(saleintent::decode(bytes), intent);
    for (qsizetype cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(saleintent::decode(bytes.left(cut))) << cut;
    EXPECT_FALSE(saleintent::decode("SKLXSALE 1\n12\n-3\n-5\n970\n14\nreceipt 0\nend\n"));
    EXPECT_FALSE(saleintent::decode("SKLXSALE 1\n12\n-3\n-5\n970\n14\nreceipt x\nend\n"));
}

// A kill at every call of the file module during a two-line receipt's commit, plainly and after half
// a write: after the next start the receipt holds a number if and only if a line of it is in the
// journal, and the receipt sold after that takes the very next number.
TEST_F(ReceiptNumberTest, AKillAtAnyStepOfASaleLeavesNoGapAndNoRepeat)
{
    int killed = 0;
    for (int k = 1;; ++k) {
        bool anyKilled = false;
        for (const bool torn : {false, true}) {
            const QTemporaryDir folder;
            ASSERT_TRUE(QFile::copy(path(goodsfile::FileName), folder.filePath(goodsfile::FileName)));
            // One receipt numbered before, so that a take-back has a number to go back to.
            ASSERT_TRUE(receiptnumber::setLast(folder.path(), 4));
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                int calls = 0;
                bool pending = false;
                fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
                    if (pending || ++calls == k) {
                        if (torn && call == fileio::Call::Write && !pending) {
                            pending = true;
                            return fileio::Fault{EIO, true};
                        }
                        ::raise(SIGKILL);
                    }
                    return std::nullopt;
                });
                AppState state(folder.path(), fileStorage(folder.path()));
                if (!goodsfile::Open(state))
                    _exit(2);
                state.Receipt = {cheese("2"), kefir()};
                try {
                    receipt::commit(state, Today);
                } catch (const SkladixError&) {
                    if (pending)
                        ::raise(SIGKILL);
                    _exit(3);
                }
                _exit(0);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            if (!wasKilled) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << k << ' ' << status;
                continue;
            }
            anyKilled = true;
            ++killed;
            const QString step = QStringLiteral("call %1%2").arg(k).arg(torn ? " torn" : "");
            EXPECT_EQ(startrecovery::run(folder.path()), std::nullopt) << qPrintable(step);
            EXPECT_FALSE(QFile::exists(folder.filePath(saleintent::FileName))) << qPrintable(step);
            const qint64 sold = journalRecords(folder.path());
            EXPECT_EQ(receiptnumber::last(folder.path()), sold > 0 ? 5 : 4) << qPrintable(step);

            auto state = loaded(folder.path());
            state->Receipt = {kefir()};
            receipt::commit(*state, Today);
            EXPECT_EQ(state->lastSold.number, sold > 0 ? 6 : 5) << qPrintable(step);
            EXPECT_EQ(receiptnumber::last(folder.path()), state->lastSold.number) << qPrintable(step);
        }
        if (!anyKilled)
            break;
    }
    // Every step of the intent, the number, both records and the clean-up, each killed twice at most.
    EXPECT_GT(killed, 10);
}

} // namespace
