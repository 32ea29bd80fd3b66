// The barcodes in backups and restores: copied, brought back with the other files all or nothing,
// left as they are by a backup without them, and damaged files reported without a hang.

#include "backup/restore_command.h"
#include "barcodes/barcode_commands.h"
#include "barcodes/barcode_file.h"
#include "store/file_io.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QDateTime>
#include <QDir>
#include <thread>
#include <unistd.h>

namespace {

// After the header each line pairs a goods code with a barcode. Goods 1 has 4006381333931 here and
// 96385074 in the backup, so a lookup tells which file was loaded.
const QByteArray CurrentBarcodes("SKLXBARCODES 1\n1 4006381333931\n2 73513537\n");
const QByteArray BackupBarcodes("SKLXBARCODES 1\n1 96385074\n");
const QString Stamp = QStringLiteral("20.12.2024 18:00:00");
const QString Damaged =
    QStringLiteral("Ошибка при загрузке штрихкодов: файл Barcodes.db повреждён или не прочитан полностью");

// Thrown out of the file module's hook to cut a restore off. Unlike a real kill it unwinds the
// stack, so destructors on the way still run.
struct Killed
{
};

class BarcodeBackupTest : public AppTest
{
protected:
    QTemporaryDir elsewhere;

    // The alarm ends the process after 120 seconds: opening a FIFO with nobody at the other end
    // can wait without limit, and a hang could not fail the test otherwise. The program is not
    // started here, as tests still change the files first.
    void SetUp() override
    {
        ::alarm(120);
        writeCurrentData();
    }
    // Two goods, each with a barcode.
    void writeCurrentData()
    {
        writeTree({{0, QStringLiteral("Молоко")}});
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Молоко 1л")),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"))});
        writeFile(barcodefile::FileName, CurrentBarcodes);
    }
    void TearDown() override
    {
        AppTest::TearDown();
        ::alarm(0);
    }

    // A backup folder of one goods item, with or without barcodes.
    QString makeBackup(const QByteArray* barcodes)
    {
        // No Sale.db is written, so a restore that goes through reports the sales as failed unless
        // a test adds the file. A null barcodes pointer leaves Barcodes.db out.
        const QDir folder(elsewhere.filePath("b"));
        EXPECT_TRUE(QDir().mkpath(folder.path()));
        put(folder.filePath("Base.db"),
            goodsfile::encodeRecord(goods(QStringLiteral("Кефир"), QStringLiteral("Айран")), 2));
        EXPECT_TRUE(categoryfile::write(folder.filePath("List.db"), {{0, QStringLiteral("Кефир")}}));
        if (barcodes)
            put(folder.filePath("Barcodes.db"), *barcodes);
        // The path written in the marker is not where the files are; a restore takes them from the
        // folder the marker lies in.
        put(folder.filePath("restore.sys"), "/where/it/was\r\n" + Stamp.toUtf8() + "\r\n");
        return folder.filePath("restore.sys");
    }

    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray readAt(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void restoreFrom(const QString& marker)
    {
        // The file choice and the consent are queued before the action, which asks for both while
        // it runs.
        ui.clearShown();
        ui.chooseFile(marker);
        ui.answer(true);
        child<QAction>(main(), "N13").trigger();
    }

    // The argument names the backup that the program makes of the current data before it restores;
    // the default is the fake clock's starting time.
    QString restored(const QString& kept = QStringLiteral("21.12.2024_09.05.07")) const
    {
        return QStringLiteral("База данных успешно восстановлена состоянием на ") + Stamp +
               QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: ") +
               QDir::toNativeSeparators(path("Back_UP/" + kept));
    }
};

} // namespace

TEST_F(BarcodeBackupTest, BackupCopiesThemAndRestoreBringsThemBack)
{
    start();
    ui.clearShown();
    child<QAction>(main(), "N12").trigger();
    const QString folder = path("Back_UP/21.12.2024_09.05.07");
    // Two, because this data folder has no Sale.db: the sales' failure and the success.
    EXPECT_EQ(ui.messages().size(), 2) << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(readAt(folder + "/Barcodes.db"), CurrentBarcodes);

    // Changes the barcodes after the backup, so that the restore has something to undo; nullopt
    // from attach means that it went through.
    barcodes::detach(*state, QStringLiteral("4006381333931"));
    ASSERT_EQ(barcodes::attach(*state, 2, QStringLiteral("96385074")), std::nullopt);
    const QByteArray changed = readFile(barcodefile::FileName);
    // One second on, the backup made before the restore gets a folder of its own, 09.05.08, and
    // does not mix with the one being restored.
    clock.set(QDateTime(QDate(2024, 12, 21), QTime(9, 5, 8)));
    main().Timer1Timer();
    ui.clearShown();
    ui.chooseFile(folder + "/restore.sys");
    ui.answer(true);
    child<QAction>(main(), "N13").trigger();
    EXPECT_EQ(readFile(barcodefile::FileName), CurrentBarcodes);
    // The lookups ask the program's state, which shows that the restored file was also loaded, not
    // just put in place.
    EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("4006381333931")), 1);
    EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("96385074")), std::nullopt);
    // The barcodes replaced went into the backup kept before the restore.
    EXPECT_EQ(readFile("Back_UP/21.12.2024_09.05.08/Barcodes.db"), changed);
}

TEST_F(BarcodeBackupTest, BackupWithoutThemLeavesTheBarcodesAsTheyAre)
{
    const QString marker = makeBackup(nullptr);
    start();
    restoreFrom(marker);
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("Ошибка при восстановлении с резервной копии базы "
                                                         "продаж"),
                                          restored()}));
    EXPECT_EQ(readFile(barcodefile::FileName), CurrentBarcodes);
    EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("4006381333931")), 1);
    // GoodsCount is one more than the number of goods: the single item restored gives 2, the two
    // of writeCurrentData give 3.
    EXPECT_EQ(state->GoodsCount, 2);
}

TEST_F(BarcodeBackupTest, RestoreOverNoBarcodesBringsThemAndTheKeptBackupLeavesThem)
{
    QFile::remove(path(barcodefile::FileName));
    const QString marker = makeBackup(&BackupBarcodes);
    start();
    restoreFrom(marker);
    EXPECT_EQ(readFile(barcodefile::FileName), BackupBarcodes);
    EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("96385074")), 1);
    EXPECT_FALSE(QFileInfo::exists(path("Back_UP/21.12.2024_09.05.07/Barcodes.db")));

    clock.set(QDateTime(QDate(2024, 12, 21), QTime(9, 5, 8)));
    main().Timer1Timer();
    restoreFrom(path("Back_UP/21.12.2024_09.05.07/restore.sys"));
    // The success message quotes the time in the chosen marker, here that of the kept backup
    // instead of Stamp.
    EXPECT_EQ(ui.messages().last(), restored("21.12.2024_09.05.08").replace(Stamp, "21.12.2024 09:05:07"));
    // The kept data had no barcodes file: a backup without one leaves the barcodes as they are.
    EXPECT_EQ(readFile(barcodefile::FileName), BackupBarcodes);
}

// A garbled file, whose EAN-13 ends in 2 where the check digit is 1, cancels the whole restore
// with one message. A FIFO or a folder in its place fails the barcodes alone: the restore goes on
// to its success message and the current barcodes stay.
TEST_F(BarcodeBackupTest, DamagedOrFifoBarcodesOfABackup)
{
    const struct
    {
        const char* name;
        std::function<void(const QString& file)> damage;
        QStringList messages;
    } cases[] = {
        {"garbled",
         [](const QString& file) { put(file, "SKLXBARCODES 1\n1 4006381333932\n"); },
         {QStringLiteral("Восстановление отменено: файл <b>/Barcodes.db резервной копии повреждён")}},
        {"fifo",
         [](const QString& file) {
             QFile::remove(file);
             ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
         },
         {QStringLiteral("Ошибка при восстановлении с резервной копии базы продаж"),
          QStringLiteral("Ошибка при восстановлении с резервной копии штрихкодов"), QString()}},
        {"folder",
         [](const QString& file) {
             QFile::remove(file);
             ASSERT_TRUE(QDir().mkdir(file));
         },
         {QStringLiteral("Ошибка при восстановлении с резервной копии базы продаж"),
          QStringLiteral("Ошибка при восстановлении с резервной копии штрихкодов"), QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        // The clock does not move, and a folder left by the round before would make the next kept
        // backup take another name, with _2 added.
        QDir(path("Back_UP")).removeRecursively();
        writeFile(barcodefile::FileName, CurrentBarcodes);
        const QString marker = makeBackup(&BackupBarcodes);
        c.damage(elsewhere.filePath("b/Barcodes.db"));
        start();
        restoreFrom(marker);
        QStringList messages = ui.messages();
        messages.replaceInStrings(QDir::toNativeSeparators(elsewhere.filePath("b")), QStringLiteral("<b>"));
        QStringList expected = c.messages;
        if (expected.last().isEmpty())
            expected.last() = restored();
        EXPECT_EQ(messages, expected);
        EXPECT_EQ(readFile(barcodefile::FileName), CurrentBarcodes);
        EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("4006381333931")), 1);
        // makeBackup writes Barcodes.db again in the next round: opening a leftover FIFO would
        // wait for a reader, and a leftover folder cannot be opened for writing.
        QDir(elsewhere.filePath("b")).removeRecursively();
    }
}

TEST_F(BarcodeBackupTest, FifoOrFolderInTheDataFolderIsReportedAndLeftAlone)
{
    // The FIFO comes first, as QFile::remove takes a FIFO away but not a folder.
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo);
        stop();
        QDir(path("Back_UP")).removeRecursively();
        // Written over, a FIFO of the last round would wait for a reader.
        QFile::remove(path(barcodefile::FileName));
        // The restore of the round before replaced goods and tree. The barcodes file is written
        // along with them and removed again to make room for the FIFO or folder.
        writeCurrentData();
        QFile::remove(path(barcodefile::FileName));
        if (fifo)
            makeFifo(barcodefile::FileName);
        else
            ASSERT_TRUE(QDir(dir.path()).mkdir(barcodefile::FileName));
        ui.clearShown();
        ASSERT_TRUE(start());
        EXPECT_EQ(ui.messages(), QStringList{Damaged});
        EXPECT_EQ(state->GoodsCount, 3);

        ui.clearShown();
        child<QAction>(main(), "N12").trigger();
        ASSERT_EQ(ui.messages().size(), 3);
        EXPECT_EQ(ui.messages()[1], QStringLiteral("Ошибка при создании резервной копии штрихкодов"));

        const QString marker = makeBackup(&BackupBarcodes);
        // The backup just made holds this second's folder, so the one kept before the restore gets
        // _2 added to its name.
        restoreFrom(marker);
        // The restore replaces no file of another kind; it reads it again, and says so again.
        EXPECT_EQ(ui.messages(),
                  (QStringList{QStringLiteral("Ошибка при восстановлении с резервной копии базы продаж"),
                               QStringLiteral("Ошибка при восстановлении с резервной копии штрихкодов"),
                               Damaged, restored("21.12.2024_09.05.07_2")}));
        EXPECT_EQ(QFileInfo(path(barcodefile::FileName)).isDir(), !fifo);
        EXPECT_FALSE(QFileInfo(path(barcodefile::FileName)).isFile());
        QDir(elsewhere.filePath("b")).removeRecursively();
    }
}

// A restore killed at any call of the file module: after the next start the barcodes are the
// backup's exactly when the goods are.
TEST_F(BarcodeBackupTest, CutOffRestoreKeepsBarcodesWithTheGoods)
{
    // One record's length, filled with x here and y in the backup, so the letter tells which file
    // is in place.
    writeFile("Sale.db", QByteArray(97, 'x'));
    const QString marker = makeBackup(&BackupBarcodes);
    put(elsewhere.filePath("b/Sale.db"), QByteArray(97, 'y'));
    const QByteArray goodsBefore = readFile("Base.db");
    int killedRuns = 0;
    // Round k cuts the restore off at its k-th file call. The loop ends with the first k that the
    // restore does not reach, so each call up to the last has been cut once.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        stop();
        QDir(path("Back_UP")).removeRecursively();
        // Hidden files too, so that nothing a cut-off restore left behind reaches the next round.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(name));
        writeCurrentData();
        writeFile("Sale.db", QByteArray(97, 'x'));
        start();
        bool killed = false;
        // The calls of this thread, as in the restore cut off at each call.
        fileio::setFaultHook([k, calls = 0, here = std::this_thread::get_id()](
                                 fileio::Call) mutable -> std::optional<fileio::Fault> {
            if (std::this_thread::get_id() == here && ++calls == k)
                throw Killed{};
            return std::nullopt;
        });
        try {
            // The steps are called here directly, without the window's command and its questions;
            // finish() may follow only when copyBack() returns true.
            auto restore = backup::Restore::begin(state->storage(), marker, clock, [](const QString&) {});
            ASSERT_TRUE(restore);
            backup::Restore::clearState(*state);
            if (restore->copyBack([](const QString&) {}, [](const categoryfile::ReadResult&) {}))
                restore->finish();
        } catch (const Killed&) {
            killed = true;
        }
        // Taken out before the restart, whose file calls must run undisturbed.
        fileio::setFaultHook({});
        if (!killed)
            break;
        ++killedRuns;
        // The restart settles what was cut off. Base.db then decides which state to expect, old or
        // new, and barcodes, sales and lookup must agree with it.
        restart();
        const bool goodsRestored = readFile("Base.db") != goodsBefore;
        EXPECT_EQ(readFile(barcodefile::FileName), goodsRestored ? BackupBarcodes : CurrentBarcodes);
        EXPECT_EQ(readFile("Sale.db"), QByteArray(97, goodsRestored ? 'y' : 'x'));
        EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("96385074")).has_value(), goodsRestored);
    }
    // Shows that the hook took effect; with no kill at all the loop would end in round 1 without a
    // check.
    EXPECT_GT(killedRuns, 5);
}
