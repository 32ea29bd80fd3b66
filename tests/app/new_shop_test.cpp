// A new shop's first start: a data folder that is not there yet (or, when asked, one without any data
// file) gets empty data files and the user is told where they are; any other folder is read as it is.

#include "support/app_test.h"

#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <map>

namespace {

using datafolder::FillWhen;

// The path of the folder follows the line break, so the tests add it to this text.
const QString Created = QStringLiteral("Создана новая база. Данные хранятся в папке\n");
const QString BaseFailed = QStringLiteral("Ошибка при загрузке базы");

class NewShopTest : public AppTest
{
protected:
    // The running program is stopped first, so that it no longer holds its folder when the next
    // one starts. When the start fails, windows and state become null instead of pointing into the
    // program that is gone.
    bool startOver(const QString& folder, FillWhen fill)
    {
        stop();
        program = Program::start(folder, ui, clock, QString(), QUrl(), fill);
        windows = program ? &program->windows() : nullptr;
        state = program ? &program->state() : nullptr;
        return program != nullptr;
    }

    // Maps every entry below the data folder, hidden ones too, to its bytes, or to the word
    // "folder" for a directory. Two snapshots are equal only if no entry was added, removed or
    // changed.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> entries;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            entries[entry] = QFileInfo(entry).isFile() ? readFile(QDir(dir.path()).relativeFilePath(entry))
                                                       : QByteArray("folder");
        }
        return entries;
    }
};

} // namespace

TEST_F(NewShopTest, WhatAStartShowsForEachFolder)
{
    // The last column is the outcome: whether empty data files are made. An existing empty folder
    // is filled only when that was asked for, and one data file, even an empty one, is enough to
    // keep the folder from being filled.
    const struct
    {
        const char* name;
        bool exists;
        QStringList files;
        FillWhen fill;
        bool created;
    } cases[] = {
        {"missing", false, {}, FillWhen::Missing, true},
        {"empty", true, {}, FillWhen::Missing, false},
        {"empty, asked", true, {}, FillWhen::MissingOrNoDataFiles, true},
        {"without the goods", true, {"List.db", "Sale.db"}, FillWhen::MissingOrNoDataFiles, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a parent folder of its own. In the first case that parent does not exist
        // either, so the start has to make both levels.
        const QString folder = path(QStringLiteral("%1/shop").arg(c.name));
        if (c.exists) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        for (const QString& name : c.files)
            writeFile(QDir(dir.path()).relativeFilePath(folder + u'/' + name), "");
        ui.clearShown();
        ASSERT_TRUE(startOver(folder, c.fill));
        if (c.created) {
            EXPECT_EQ(ui.messages(), QStringList{Created + QDir::toNativeSeparators(folder)});
            // The empty tree was read, so goods can be entered once a category is added.
            EXPECT_TRUE(child<QPushButton>(main(), "BitBtn4").isEnabled());
        } else {
            EXPECT_TRUE(ui.messages().contains(BaseFailed)) << ui.messages().join(u'|').toStdString();
            EXPECT_FALSE(ui.messages().join(u'|').contains(Created));
            // Beyond the missing message, the folder itself must show that no base was made.
            EXPECT_FALSE(QFileInfo::exists(folder + "/Base.db"));
        }
        // A base without goods counts 1, whether it was just created or could not be read.
        EXPECT_EQ(state->GoodsCount, 1);
    }
}

TEST_F(NewShopTest, TheSecondStartOfANewShopReadsItQuietly)
{
    ASSERT_TRUE(startOver(path("shop"), FillWhen::Missing));
    ASSERT_EQ(ui.messages().size(), 1);
    ui.clearShown();
    // Even when asked to fill a folder without data files, the start finds those the first one
    // made, so it creates nothing and says nothing.
    ASSERT_TRUE(startOver(path("shop"), FillWhen::MissingOrNoDataFiles));
    EXPECT_EQ(ui.messages(), QStringList());
}

TEST_F(NewShopTest, AFolderThatCannotBeMadeEndsTheStart)
{
    // A plain file stands where the parent folder should be, so the folder below it cannot be
    // made.
    writeFile("blocked", "file");
    EXPECT_FALSE(startOver(path("blocked/shop"), FillWhen::Missing));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Программа не запущена: не удалось создать ") +
                                         QDir::toNativeSeparators(path("blocked/shop"))});
}

TEST_F(NewShopTest, AnEmptyFolderHeldByAnotherCopyIsNotFilled)
{
    // The first copy runs over an empty folder; a second one asked to fill it is refused before.
    ASSERT_TRUE(startOver(dir.path(), FillWhen::Missing));
    ui.clearShown();
    // Taken while the first copy runs, so it includes whatever that copy put into the folder.
    // Anything the second one added would show as a difference.
    const auto before = snapshot();
    // The second copy has its own interaction, which keeps its refusal apart from the messages of
    // the first.
    FakeInteraction secondUi;
    const auto second =
        Program::start(dir.path(), secondUi, clock, QString(), QUrl(), FillWhen::MissingOrNoDataFiles);
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(secondUi.messages().size(), 1);
    EXPECT_TRUE(secondUi.messages().first().startsWith(QStringLiteral("Программа уже запущена")));
    EXPECT_EQ(snapshot(), before);
}
