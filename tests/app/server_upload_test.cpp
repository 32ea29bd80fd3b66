// A shop's files moved onto an empty server: offered at a till's first start over it, and done from
// the command line by an administrator.

#include "app/shop_upload.h"
#include "core/server/scratch_database.h"
#include "server/server_storage.h"
#include "support/app_test.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <map>

namespace {

// Checks moving a shop's files onto a database server, both through the question asked at start-up
// and through the upload command. A test writes a small shop into its own folder and names a
// scratch database in a settings.ini, which lies in that same folder for the start-up tests and in
// a separate till folder for the command. The result is then read back from the database and
// compared with the folder's files, or found empty. The settings must name the server before the
// program or the upload runs, and a server that has been loaded takes no second shop.
const QString Milk = QStringLiteral("Молоко");

class ServerUploadTest : public AppTest
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from here and the test body is not run, so the tests use the database
        // without a null check.
        if (!serverGiven())
            GTEST_SKIP() << "no server: PGHOST, PGPORT, PGUSER and PGPASSWORD are not set";
        // A new database for each test: a load is refused once the server holds a shop, so no test
        // may see what another one loaded.
        database = std::make_unique<ScratchDatabase>();
    }

    // Takes the folder as an argument because the settings need not lie beside the shop. Opening
    // truncates an older settings.ini, and the file is flushed and closed on return, before the
    // caller starts anything that reads it.
    void nameServer(const QString& dataDir) const
    {
        QFile settings(dataDir + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Server]\r\nconnection=" + database->connection().toUtf8() + "\r\n");
    }

    // A shop a till over the files left in the test's folder.
    void writeShop() const
    {
        // Two goods and, below, one journal record: these are the counts the success messages must
        // name.
        writeGoods({goods(Milk, QStringLiteral("Кефир"), "8"), goods(Milk, QStringLiteral("Сыр"), "4")});
        writeTree({{0, Milk}, {1, QStringLiteral("Сыры")}});
        writeFile(salesjournal::FileName,
                  salesjournal::encodeRecord({"21.12.2024", Milk, "Кефир", "2", "10", "20", "1", "5"}));
    }

    // File contents by relative path, so that comparing two of these maps shows a file added,
    // removed or renamed as well as one rewritten. The lock file is left out because a start
    // creates it in the folder.
    std::map<QString, QByteArray> folderFiles() const
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(dir.path()).relativeFilePath(it.next());
            if (name != QStringLiteral("Skladix.lock"))
                files[name] = readFile(name);
        }
        return files;
    }

    // Reads through a storage object of its own, so it shows what reached the database and not
    // what the running program holds in its state.
    ShopData onServer() const { return ServerStorage(database->connection()).readShop(); }

    std::unique_ptr<ScratchDatabase> database;
};

} // namespace

TEST_F(ServerUploadTest, AFirstStartLoadsTheFolderOntoTheServerWhenAskedTo)
{
    writeShop();
    nameServer(dir.path());
    // Taken after the settings are written, so that the only thing between the two snapshots is
    // the start itself.
    const auto before = folderFiles();
    // The answer has to be set beforehand, since the question comes up inside start().
    ui.answer(true);
    ASSERT_TRUE(start());
    EXPECT_EQ(ui.texts(FakeInteraction::Warning),
              QStringList{QStringLiteral("Загрузить базу из папки %1 на сервер?")
                              .arg(QDir::toNativeSeparators(dir.path()))});
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("База из папки %1 загружена на сервер: товаров 2, "
                                                        "записей журнала продаж 1")
                                             .arg(QDir::toNativeSeparators(dir.path()))});
    // GoodsCount is one more than the number of items: 2 goods give 3, an empty shop gives 1.
    EXPECT_EQ(state->GoodsCount, 3);
    EXPECT_EQ(state->Categories.size(), 2u);
    const ShopData stored = onServer();
    // The goods and the journal must come back from the server byte for byte as the files hold
    // them.
    EXPECT_EQ(stored.goods, readFile(QStringLiteral("Base.db")));
    EXPECT_EQ(stored.journal, readFile(QStringLiteral("Sale.db")));
    EXPECT_EQ(folderFiles(), before);

    // The server holds the shop now: the next start asks nothing.
    ui.clearShown();
    ASSERT_TRUE(start());
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(state->GoodsCount, 3);
}

TEST_F(ServerUploadTest, AFirstStartNotToldToLoadStartsOverTheEmptyServerAndAsksAgainNextTime)
{
    writeShop();
    nameServer(dir.path());
    // The second round shows that a refusal leaves no mark: the server is still empty, so the same
    // question comes again.
    for (int startNo = 1; startNo <= 2; ++startNo) {
        SCOPED_TRACE(startNo);
        ui.clearShown();
        ui.answer(false);
        ASSERT_TRUE(start());
        EXPECT_EQ(ui.texts(FakeInteraction::Warning).size(), 1);
        // No goods: the two in the folder are not used when the load is declined.
        EXPECT_EQ(state->GoodsCount, 1);
        EXPECT_TRUE(ServerStorage(database->connection()).isEmpty());
    }
}

TEST_F(ServerUploadTest, TheCommandLoadsOnlyAShopFolderIntoAnEmptyServerThatTheSettingsName)
{
    writeShop();
    const QString till = path(QStringLiteral("till"));
    const QString unnamed = path(QStringLiteral("unnamed"));
    const QString empty = path(QStringLiteral("empty"));
    // Of these only till gets settings, and none of them holds a shop; the shop is in the test's
    // folder above them.
    for (const QString& folder : {till, unnamed, empty})
        ASSERT_TRUE(QDir().mkpath(folder));
    nameServer(till);
    const auto native = [](const QString& folder) { return QDir::toNativeSeparators(folder); };
    const struct
    {
        const char* name;
        QString dataDir;
        QString folder;
        int exitCode;
        QString said; // on the standard output when loaded, else on the standard error
    } cases[] = {
        {"no server named", unnamed, dir.path(), 1,
         QStringLiteral("База не загружена: в файле settings.ini папки данных %1 не указан сервер (раздел "
                        "Server, ключ connection)\n")
             .arg(native(unnamed))},
        {"no shop in the folder", till, empty, 1,
         QStringLiteral("База не загружена: в папке %1 нет файлов базы (Base.db, List.db, Sale.db)\n")
             .arg(native(empty))},
        {"loaded", till, dir.path(), 0,
         QStringLiteral("База из папки %1 загружена на сервер: товаров 2, записей журнала продаж 1\n")
             .arg(native(dir.path()))},
        {"server no longer empty", till, dir.path(), 1,
         QStringLiteral("База не загружена: база данных на сервере не пуста\n")},
    };
    // The order of the cases matters, as they share one database: the third fills it, and the
    // fourth is refused because of that. The first two must leave it empty for the third to
    // succeed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const startoptions::Parsed answer = shopupload::run(c.dataDir, c.folder);
        EXPECT_EQ(answer.exitCode, c.exitCode);
        EXPECT_EQ(c.exitCode == 0 ? answer.output : answer.error, c.said);
        // The text goes to one stream only, so the other one must stay empty.
        EXPECT_EQ(c.exitCode == 0 ? answer.error : answer.output, QString());
        EXPECT_FALSE(answer.start);
    }
    // The refused fourth load has not disturbed what the third one stored.
    EXPECT_EQ(onServer().goods, readFile(QStringLiteral("Base.db")));
}

TEST_F(ServerUploadTest, TheCommandWaitsForNoProgramRunningOverTheFolder)
{
    writeShop();
    const QString till = path(QStringLiteral("till"));
    ASSERT_TRUE(QDir().mkpath(till));
    nameServer(till);
    // The program started here keeps running while the upload below is tried on the same folder,
    // which is what makes the upload refuse.
    ASSERT_TRUE(start()); // over the files: the test's folder names no server
    const startoptions::Parsed answer = shopupload::run(till, dir.path());
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_EQ(answer.error,
              QStringLiteral("База не загружена: Программа уже запущена с этой базой данных: ") +
                  QDir::toNativeSeparators(dir.path()) + u'\n');
    EXPECT_TRUE(ServerStorage(database->connection()).isEmpty());
}

TEST_F(ServerUploadTest, TheProgramUploadsWithoutWindowsAndSaysSo)
{
    writeShop();
    const QString till = path(QStringLiteral("till"));
    ASSERT_TRUE(QDir().mkpath(till));
    nameServer(till);
    // The same command is run twice: the first run loads the shop and exits with 0, the second
    // finds the server filled and exits with 1.
    for (const int expected : {0, 1}) {
        SCOPED_TRACE(expected);
        QProcess skladix;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit the platform chosen for the tests, and a need for a
        // display would go unnoticed.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // no window system is needed
        environment.insert(QStringLiteral("DISPLAY"), QString());
        skladix.setProcessEnvironment(environment);
        skladix.start(QStringLiteral(SKLADIX_PROGRAM),
                      {QStringLiteral("--upload"), dir.path(), QStringLiteral("--data"), till});
        ASSERT_TRUE(skladix.waitForFinished(60000));
        EXPECT_EQ(skladix.exitCode(), expected);
        const QString out = QString::fromUtf8(skladix.readAllStandardOutput());
        const QString err = QString::fromUtf8(skladix.readAllStandardError());
        if (expected == 0) {
            // Only the beginning is compared here; the full text is checked where the command is
            // called directly.
            EXPECT_TRUE(out.startsWith(QStringLiteral("База из папки "))) << out.toStdString();
            EXPECT_EQ(err, QString());
        } else {
            EXPECT_EQ(err, QStringLiteral("База не загружена: база данных на сервере не пуста\n"));
        }
    }
}
