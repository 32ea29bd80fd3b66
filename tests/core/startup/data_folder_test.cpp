// The data folder: which one is used, and which folders a start gives a new shop's empty files.

#include "support/data_folder_test.h"
#include "startup/data_folder.h"
#include "store/category_file.h"
#include "support/injected_fault.h"

#include <QDir>
#include <QDirIterator>
#include <map>

namespace {

using datafolder::FillWhen;
using datafolder::Found;
using datafolder::Home;
using Outcome = datafolder::Prepared::Outcome;

class DataFolderChoiceTest : public DataFolderTest
{
protected:
    // Every entry under the test's folder with its bytes.
    std::map<QString, QByteArray> snapshot() const
    {
        // Keyed by the path relative to the test's folder, so two snapshots can be compared whole.
        // Folders are entered too, which makes an empty folder left behind show up as a
        // difference.
        std::map<QString, QByteArray> entries;
        // Hidden entries are listed as well, so that a leftover file whose name starts with a dot
        // is not missed.
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            const QString name = QDir(dir.path()).relativeFilePath(entry);
            entries[name] = QFileInfo(entry).isFile() ? readFile(name) : QByteArray("folder");
        }
        return entries;
    }

    void expectNewShop(const QString& folder) const
    {
        // The list must match exactly, so a temporary file left beside the three fails here. QDir
        // sorts by name unless told otherwise, which gives this order.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{"Base.db", "List.db", "Sale.db"}));
        EXPECT_EQ(QFileInfo(folder + "/Base.db").size(), 0);
        EXPECT_EQ(QFileInfo(folder + "/Sale.db").size(), 0);
        // Unlike the other two files, this one is not checked for a size of zero: it has to be
        // readable as a complete category tree without nodes.
        const auto tree = categoryfile::read(folder + "/List.db");
        ASSERT_TRUE(tree);
        EXPECT_TRUE(tree->complete);
        EXPECT_TRUE(tree->nodes.empty());
    }
};

} // namespace

TEST_F(DataFolderChoiceTest, ANamedFolderComesFirstThenTheProgramsFolderWhenWritable)
{
    const QString program = QStringLiteral("/opt/skladix");
    const QString user = QStringLiteral("/home/u/.local/share/Skladix");
    // A named folder wins whatever the other columns say, and its path is cleaned:
    // "shop/../other/" becomes "other", without the trailing slash. Without a name, the program's
    // folder is chosen only for BesideProgram and only when it is writable.
    const struct
    {
        std::optional<QString> named;
        bool writable;
        Home home;
        QString chosen;
    } cases[] = {
        {path("shop"), true, Home::BesideProgram, path("shop")},
        {path("shop/../other/"), false, Home::UserData, path("other")},
        {std::nullopt, true, Home::BesideProgram, program},
        {std::nullopt, false, Home::BesideProgram, user},
        // An installed program never writes into its own folder, even where it could.
        {std::nullopt, true, Home::UserData, user},
        {std::nullopt, false, Home::UserData, user},
    };
    for (const auto& c : cases)
        EXPECT_EQ(datafolder::choose(c.named, program, c.writable, user, c.home), c.chosen)
            << c.named.value_or("-").toStdString() << ' ' << c.writable;
}

TEST_F(DataFolderChoiceTest, RelativeNamesAreTakenFromTheCurrentFolder)
{
    EXPECT_EQ(datafolder::choose(QStringLiteral("shop"), "/p", true, "/u", Home::BesideProgram),
              QDir::current().filePath("shop"));
}

TEST_F(DataFolderChoiceTest, OnlyAFolderMadeNowOrAskedForIsFilled)
{
    const QByteArray goods(152, 'g');
    const struct
    {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> files; // empty: the folder is missing
        bool folderExists;
        FillWhen when;
        Found found;
        Outcome outcome;
    } cases[] = {
        {"missing", {}, false, FillWhen::Missing, Found::Missing, Outcome::Filled},
        {"missing, asked", {}, false, FillWhen::MissingOrNoDataFiles, Found::Missing, Outcome::Filled},
        // An empty folder may be a disk that is not mounted: read, so that the start reports it.
        {"empty", {}, true, FillWhen::Missing, Found::NoDataFiles, Outcome::AsFound},
        {"empty, asked", {}, true, FillWhen::MissingOrNoDataFiles, Found::NoDataFiles, Outcome::Filled},
        {"settings only",
         {{"settings.ini", "[Main]\r\n"}},
         true,
         FillWhen::MissingOrNoDataFiles,
         Found::NoDataFiles,
         Outcome::Filled},
        {"whole shop",
         {{"Base.db", goods}, {"List.db", "tree"}, {"Sale.db", "sales"}},
         true,
         FillWhen::MissingOrNoDataFiles,
         Found::DataFiles,
         Outcome::AsFound},
        // A damaged shop keeps what it has, and the start shows that its goods cannot be read.
        {"no goods file",
         {{"List.db", "tree"}, {"Sale.db", "sales"}},
         true,
         FillWhen::MissingOrNoDataFiles,
         Found::DataFiles,
         Outcome::AsFound},
        {"journal only",
         {{"Sale.db", ""}},
         true,
         FillWhen::MissingOrNoDataFiles,
         Found::DataFiles,
         Outcome::AsFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so one case cannot change what another finds. For
        // the missing ones the parents are absent too, and prepare has to make the whole chain.
        const QString folder = path(QStringLiteral("case/%1/shop").arg(c.name));
        if (c.folderExists) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        // The helper takes names relative to the test's folder, so the full path is turned back
        // into a relative one.
        for (const auto& [name, bytes] : c.files)
            writeFile(QDir(dir.path()).relativeFilePath(folder + u'/' + name), bytes);
        // This has to come before prepare, which may fill the folder and so change the answer.
        EXPECT_EQ(datafolder::look(folder), c.found);
        const auto before = snapshot();
        const datafolder::Prepared prepared = datafolder::prepare(folder, c.when);
        EXPECT_EQ(prepared.outcome, c.outcome);
        EXPECT_EQ(prepared.failedPath, QString());
        // AsFound means that not a byte or an entry has changed. A folder that was filled is
        // checked by what it held before: nothing, or a settings file that must survive.
        if (c.outcome == Outcome::AsFound) {
            EXPECT_EQ(snapshot(), before);
        } else if (c.files.empty()) {
            expectNewShop(folder);
        } else {
            // expectNewShop would fail here, because its exact list has no room for settings.ini.
            EXPECT_EQ(readFile(QDir(dir.path()).relativeFilePath(folder + "/settings.ini")), "[Main]\r\n");
            EXPECT_EQ(QFileInfo(folder + "/Base.db").size(), 0);
        }
    }
}

TEST_F(DataFolderChoiceTest, AFolderThatCannotBeMadeLeavesNothing)
{
    // A file where a parent folder should be stands in the way for any user, root too.
    writeFile("blocked", "file");
    const datafolder::Prepared prepared = datafolder::prepare(path("blocked/shop"), FillWhen::Missing);
    EXPECT_EQ(prepared.outcome, Outcome::Failed);
    // The path reported is the folder that was asked for, not the file standing in its way.
    EXPECT_EQ(prepared.failedPath, path("blocked/shop"));
    EXPECT_EQ(readFile("blocked"), "file");
}

TEST_F(DataFolderChoiceTest, AFileThatCannotBeWrittenTakesTheNewFoldersWithIt)
{
    // Each file is written to a temporary one and renamed into place: the k-th rename fails.
    const QStringList names{"Base.db", "List.db", "Sale.db"};
    // With k = 2, Base.db is already in place when the rename of List.db fails, so prepare has to
    // remove Base.db and then both folders, "shop" and "new".
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const auto before = snapshot();
        datafolder::Prepared prepared{};
        {
            // The inner block ends the fault before the snapshot is compared and before the next
            // round starts.
            InjectedFault fault(k, {ENOSPC}, fileio::Call::Rename);
            prepared = datafolder::prepare(path("new/shop"), FillWhen::Missing);
            // Ties the failure to the injected rename rather than to some other cause.
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_EQ(prepared.outcome, Outcome::Failed);
        // The files are made in the order of the names: round 1 reports Base.db, round 2 List.db
        // and round 3 Sale.db.
        EXPECT_EQ(prepared.failedPath, path("new/shop/") + names[k - 1]);
        EXPECT_EQ(snapshot(), before);
    }
    // The same path can be filled after three failures, so nothing left over stands in the way.
    EXPECT_EQ(datafolder::prepare(path("new/shop"), FillWhen::Missing).outcome, Outcome::Filled);
    expectNewShop(path("new/shop"));
}
