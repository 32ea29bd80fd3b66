// Nothing outside the data folder changes through a symbolic link inside it: not at start-up's clean-up,
// not by a backup, not by the copy of the current data a restore keeps.

#include "support/app_test.h"

#include <QDirIterator>

#include <map>
#include <unistd.h>

namespace {

// Fills a folder beside the data folder with names that a clean-up or a backup would touch, puts a
// link to it under Back_UP or in its place, and runs the program. The outside folder must be the
// same before and after. The tests start the program themselves, because the link has to be there
// first.
class OutsideFolderTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}});
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "8")});
        writeFile("Sale.db", QByteArray(97, 'x'));
        // Files a clean-up or a backup would remove, rename or write, had it followed a link here.
        const QDir o(outside.path());
        for (const char* name :
             {"x.skladix-new", "y.skladix-old", "Base.db.skladix-new", "Sale.db.skladix-old"})
            put(o.filePath(name), name);
        put(o.filePath("Base.db"), "outside base");
        // This is the name a backup gets at the moment the tests' clock shows. Through a linked
        // root, a backup would therefore land in a folder that already exists.
        ASSERT_TRUE(o.mkdir("21.12.2024_09.05.07"));
        put(o.filePath("21.12.2024_09.05.07/List.db.skladix-new"), "deeper");
        // Comes last, so that it includes every entry made above.
        before = snapshot();
    }

    // The ASSERT macros need a function that returns void, and they leave only this function:
    // after a failure the caller goes on.
    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    void link(const QString& name) const
    {
        // Makes the parent of the link, so that "Back_UP/linked" works without a Back_UP folder,
        // while "Back_UP" itself stays free for the link.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                            QFile::encodeName(path(name)).constData()),
                  0);
    }

    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> entries;
        QDirIterator it(outside.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            QFile f(entry);
            // A directory cannot be opened for reading as a file, so it is entered by the word
            // "folder".
            entries[entry] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("folder");
        }
        return entries;
    }

    QTemporaryDir outside;
    std::map<QString, QByteArray> before;
};

} // namespace

TEST_F(OutsideFolderTest, StartUpDoesNotCleanAFolderLinkedFromTheBackups)
{
    link("Back_UP/linked");
    start();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OutsideFolderTest, StartUpDoesNotCleanThroughALinkedBackupRoot)
{
    link("Back_UP");
    start();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OutsideFolderTest, ABackupDoesNotWriteThroughALinkedRootOrFolder)
{
    for (const char* name : {"Back_UP", "Back_UP/21.12.2024_09.05.07"}) {
        SCOPED_TRACE(name);
        // The order matters. Removing as a file takes away the link itself and fails on a real
        // folder, which the next line then deletes. The other way round, the recursive removal
        // would go through the link of the first round and empty the outside folder.
        QFile::remove(path("Back_UP"));
        QDir(path("Back_UP")).removeRecursively();
        link(name);
        start();
        ui.clearShown();
        child<QAction>(main(), "N12").trigger();
        // One message for each of the three files and one for the backup as a whole: the failure
        // of the first file does not end the attempts.
        EXPECT_EQ(ui.messages(),
                  (QStringList{QStringLiteral("Ошибка при создании резервной копии базы товаров"),
                               QStringLiteral("Ошибка при создании резервной копии базы списка"),
                               QStringLiteral("Ошибка при создании резервной копии базы продаж"),
                               QStringLiteral("Произошла ошибка создания резервной копии")}));
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(OutsideFolderTest, ARestoreDoesNotKeepTheCurrentDataThroughALinkedRoot)
{
    QTemporaryDir backup;
    // The marker is all this backup holds. The message expected below is about keeping the current
    // data, so the restore stops at that step.
    put(backup.filePath("restore.sys"), "/b\r\n21.12.2024 08:00:00\r\n");
    link("Back_UP");
    start();
    ui.clearShown();
    ui.chooseFile(backup.filePath("restore.sys"));
    ui.answer(true);
    child<QAction>(main(), "N13").trigger();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Восстановление отменено: не удалось сохранить "
                                                        "текущую базу в резервную копию")});
    EXPECT_EQ(snapshot(), before);
}
