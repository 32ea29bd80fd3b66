// One copy of the program per data folder: a second start over the folder is refused with a message and
// touches nothing, and a lock left by a killed copy does not block the next start.

#include "support/app_test.h"

#include <QDirIterator>
#include <QProcess>

#include <map>

namespace {

const QString Running = QStringLiteral("Программа уже запущена с этой базой данных: ");

class FolderLockTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}});
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "8")});
        writeFile("settings.ini", "[Main]\r\ncurrency=$\r\n");
        writeFile("Sale.db", QByteArray(97, 'x'));
    }

    void TearDown() override
    {
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
        AppTest::TearDown();
    }

    // Every entry under the folder with its bytes, the lock file's among them.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> entries;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            entries[entry] = QFileInfo(entry).isFile() ? readFile(QDir(dir.path()).relativeFilePath(entry))
                                                       : QByteArray("folder");
        }
        return entries;
    }

    // Files a start would put right or remove, had it read the folder.
    void leaveWorkForAStart() const
    {
        writeFile("List.db.skladix-new", "half");
        writeFile("Sale.intent", "SKLXSALE 1\n1\n10\n8\n-1\n2\nend\n");
    }

    // A second copy started over the folder: what it showed, and whether it started.
    std::pair<QStringList, bool> startSecondCopy() const
    {
        FakeInteraction secondUi;
        FakeClock secondClock;
        const auto second = Program::start(dir.path(), secondUi, secondClock, QString(), QUrl());
        return {secondUi.messages(), second != nullptr};
    }

    void startHolder()
    {
        holder.start(QStringLiteral(SKLADIX_LOCK_HOLDER), {dir.path()});
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.errorString().toStdString();
        ASSERT_EQ(holder.readAllStandardOutput(), "locked\n");
    }

    QProcess holder;
};

} // namespace

TEST_F(FolderLockTest, ASecondStartIsRefusedAndTouchesNothing)
{
    ASSERT_TRUE(start());
    ui.clearShown();
    leaveWorkForAStart();
    const auto before = snapshot();

    const auto [messages, started] = startSecondCopy();
    EXPECT_FALSE(started);
    EXPECT_EQ(messages, QStringList{Running + QDir::toNativeSeparators(dir.path())});
    EXPECT_EQ(snapshot(), before);

    // The first copy goes on, and its backup works while it holds the folder.
    EXPECT_TRUE(ui.shown().empty());
    ASSERT_TRUE(QFile::remove(path("Sale.intent")));
    child<QAction>(main(), "N12").trigger();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Резервная копия успешно создана в каталоге: ") +
                                         QDir::toNativeSeparators(path("Back_UP/21.12.2024_09.05.07"))});
    EXPECT_TRUE(QFile::exists(path(FolderLock::FileName)));
}

TEST_F(FolderLockTest, TheFolderIsFreeOnceTheFirstCopyEnds)
{
    ASSERT_TRUE(start());
    stop();
    EXPECT_FALSE(QFile::exists(path(FolderLock::FileName)));
    ui.clearShown();
    EXPECT_TRUE(start());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(FolderLockTest, AnotherProcessHoldingTheFolderKeepsTheStartOut)
{
    startHolder();
    leaveWorkForAStart();
    const auto before = snapshot();
    EXPECT_FALSE(start());
    EXPECT_EQ(ui.messages(), QStringList{Running + QDir::toNativeSeparators(dir.path())});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FolderLockTest, ALockLeftByAKilledCopyDoesNotBlockTheNextStart)
{
    startHolder();
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(path(FolderLock::FileName)));

    EXPECT_TRUE(start());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(state->GoodsCount, 2);
    // The lock now names this process; a second copy is kept out again.
    EXPECT_FALSE(startSecondCopy().second);
}

TEST_F(FolderLockTest, ALockFileThatNamesNoOwnerIsTakenOver)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("garbage\n"), QByteArray(1 << 20, 'x')}) {
        writeFile(FolderLock::FileName, bytes);
        EXPECT_TRUE(start()) << bytes.size();
        EXPECT_TRUE(ui.messages().isEmpty());
        EXPECT_FALSE(startSecondCopy().second);
        stop();
        ui.clearShown();
    }
}
