// The category and goods commands over a fresh state, without any window.

#include "catalog/category_commands.h"
#include "catalog/goods_commands.h"
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "support/data_folder_test.h"
#include "support/injected_fault.h"

#include <QDir>

using categorycommands::NoNode;
using categoryfile::Forest;

namespace {

// A, with A1 (and its child A1a) and A2, then B.
const Forest Sample{{0, "A"}, {1, "A1"}, {2, "A1a"}, {1, "A2"}, {0, "B"}};

enum class TreeCommand { AddCategory, AddSubcategory, Delete };

// One command applied to Sample. The node is selected by its index in the flat forest, or by
// NoNode when nothing is selected.
struct TreeCase
{
    const char* what;
    TreeCommand command;
    qsizetype selected;
    Forest expected;
};

class CategoryCommandsTest : public testing::TestWithParam<TreeCase>
{
};

// The forest is a flat list in the order the tree shows it, each node with its depth. A node's
// subtree is the run of deeper nodes right after it, which is what the commands must find in order
// to insert or delete at the right place.
TEST_P(CategoryCommandsTest, ChangesTheForestAsTheTreeShowsIt)
{
    const TreeCase& c = GetParam();
    AppState state{QDir::tempPath(), fileStorage(QDir::tempPath())};
    state.Categories = Sample;
    // A name that is not in the tree, so the checks below can tell whether the command touched the
    // current category.
    state.CurrentCategory = "before";
    switch (c.command) {
    case TreeCommand::AddCategory:
        // A new category becomes the current one, whereas adding a subcategory or deleting leaves
        // the current one as it was.
        categorycommands::addCategory(state, c.selected, "N");
        EXPECT_EQ(state.CurrentCategory, QStringLiteral("N"));
        break;
    case TreeCommand::AddSubcategory:
        EXPECT_EQ(categorycommands::addSubcategory(state, c.selected, "N"),
                  categorycommands::SubcategoryAdded::Added);
        EXPECT_EQ(state.CurrentCategory, QStringLiteral("before"));
        break;
    case TreeCommand::Delete:
        categorycommands::deleteCategory(state, c.selected);
        EXPECT_EQ(state.CurrentCategory, QStringLiteral("before"));
        break;
    }
    EXPECT_EQ(state.Categories, c.expected);
}

// A sibling is put after the last descendant of the selected node's parent. For A1, at index 1,
// the parent is A, whose subtree ends before B, so N goes to index 4 with depth 1. The tests are
// named by index because the descriptions contain blanks, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryCommandsTest,
    testing::Values(TreeCase{"category with no node selected goes last on top",
                             TreeCommand::AddCategory,
                             NoNode,
                             {{0, "A"}, {1, "A1"}, {2, "A1a"}, {1, "A2"}, {0, "B"}, {0, "N"}}},
                    TreeCase{"category beside a top-level node goes last on top",
                             TreeCommand::AddCategory,
                             0,
                             {{0, "A"}, {1, "A1"}, {2, "A1a"}, {1, "A2"}, {0, "B"}, {0, "N"}}},
                    TreeCase{"category beside A1 becomes A's last child",
                             TreeCommand::AddCategory,
                             1,
                             {{0, "A"}, {1, "A1"}, {2, "A1a"}, {1, "A2"}, {1, "N"}, {0, "B"}}},
                    TreeCase{"category beside A1a becomes A1's last child",
                             TreeCommand::AddCategory,
                             2,
                             {{0, "A"}, {1, "A1"}, {2, "A1a"}, {2, "N"}, {1, "A2"}, {0, "B"}}},
                    TreeCase{"subcategory with no node selected goes last on top",
                             TreeCommand::AddSubcategory,
                             NoNode,
                             {{0, "A"}, {1, "A1"}, {2, "A1a"}, {1, "A2"}, {0, "B"}, {0, "N"}}},
                    TreeCase{"subcategory of A goes after A's whole subtree",
                             TreeCommand::AddSubcategory,
                             0,
                             {{0, "A"}, {1, "A1"}, {2, "A1a"}, {1, "A2"}, {1, "N"}, {0, "B"}}},
                    TreeCase{"subcategory of a leaf inside the tree comes right after it",
                             TreeCommand::AddSubcategory,
                             2,
                             {{0, "A"}, {1, "A1"}, {2, "A1a"}, {3, "N"}, {1, "A2"}, {0, "B"}}},
                    TreeCase{"subcategory of a leaf is its only child",
                             TreeCommand::AddSubcategory,
                             4,
                             {{0, "A"}, {1, "A1"}, {2, "A1a"}, {1, "A2"}, {0, "B"}, {1, "N"}}},
                    TreeCase{"deleting A takes its three levels", TreeCommand::Delete, 0, {{0, "B"}}},
                    TreeCase{"deleting A1 takes its child and keeps A2",
                             TreeCommand::Delete,
                             1,
                             {{0, "A"}, {1, "A2"}, {0, "B"}}},
                    TreeCase{"deleting with no node selected changes nothing", TreeCommand::Delete, NoNode,
                             Sample}),
    [](const testing::TestParamInfo<TreeCase>& tested) { return "case" + std::to_string(tested.index); });

// Levels count from 0, so the deepest node a file may hold has level MaxLevels - 1.
TEST(CategoryCommands, ASubcategoryDeeperThanTheFileKeepsIsRefused)
{
    AppState state{QDir::tempPath(), fileStorage(QDir::tempPath())};
    // A single chain, each node the child of the one before, down to level MaxLevels - 2.
    for (int depth = 0; depth < categoryfile::MaxLevels - 1; ++depth)
        state.Categories.push_back({depth, QStringLiteral("L%1").arg(depth)});
    // Below the deepest node but one, the new node is on the last level a file may hold.
    const qsizetype last = qsizetype(state.Categories.size()) - 1;
    EXPECT_EQ(categorycommands::addSubcategory(state, last, "ok"), categorycommands::SubcategoryAdded::Added);
    const Forest full = state.Categories;
    EXPECT_EQ(state.Categories.back(), (categoryfile::Node{categoryfile::MaxLevels - 1, "ok"}));
    // last + 1 is the node just added. A child of it would be on level MaxLevels, so the command
    // refuses and leaves the forest alone.
    EXPECT_EQ(categorycommands::addSubcategory(state, last + 1, "deep"),
              categorycommands::SubcategoryAdded::TooDeep);
    EXPECT_EQ(state.Categories, full);
}

// A state over a data folder of its own, with helpers to load goods and to read single records
// back from Base.db. The tests can so compare memory and file, which the goods commands have to
// keep in step.
class GoodsCommandsTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};

    // Goods get the codes 1, 2, 3 and so on from their position. A failed assertion in here ends
    // this helper and not the calling test, though the test is still reported as failed.
    void load(std::vector<GoodsItem> items)
    {
        writeGoods(std::move(items));
        ASSERT_TRUE(goodsfile::Open(state));
    }
    // Reads the record from disk and not from the table. Code 1 is at offset 0 and code 3 at 2 *
    // 152 = 304; the file has to be long enough to hold the record asked for.
    GoodsItem stored(int code) const
    {
        const QByteArray file = readFile(goodsfile::FileName);
        return goodsfile::decodeRecord(file.constData() + (code - 1) * goodsfile::RecordSize);
    }
    // An item as the user would fill it in. Its category and its code 77 are there to be ignored:
    // new goods take the current category and the next code, edited goods keep what they had.
    GoodsItem typed() const
    {
        GoodsItem item = goods("ignored", "Сыр", "3", "30", "25", "20");
        item.Code = "77";
        item.Showcase = "Витрина 2";
        item.Supplier = "Ферма";
        item.MinStock = "1";
        return item;
    }
};

// Goods refer to their category by name and not by node. Renaming one node therefore changes each
// item with the old name, though two other nodes carry that name and keep it.
TEST_F(GoodsCommandsTest, RenameRewritesTheGoodsOfTheOldNameAndTheOneNode)
{
    GoodsItem deleted = goods(GoodsItem::DeletedMark, "old");
    load({goods("A", "1"), goods("B", "2"), goods("A", "3"), deleted, goods("A", "5")});
    // Three nodes with the same name, two of them side by side and one below the second; just the
    // one at index 1 is to change.
    state.Categories = {{0, "A"}, {0, "A"}, {1, "A"}};
    state.CurrentCategory = "A";
    const QByteArray before = readFile(goodsfile::FileName);

    categorycommands::renameCategory(state, 1, "C");

    EXPECT_EQ(state.CurrentCategory, QStringLiteral("C"));
    EXPECT_EQ(state.Categories, (Forest{{0, "A"}, {0, "C"}, {1, "A"}}));
    // The last item rewritten: the rename goes through the codes in ascending order and code 5 is
    // the last in A.
    EXPECT_EQ(state.EditCode, 5);
    const QByteArray after = readFile(goodsfile::FileName);
    const QStringList categories{"C", "B", "C", "_del", "C"};
    for (int code = 1; code <= 5; ++code) {
        EXPECT_EQ(state.GoodsTable[size_t(code)].Category, categories[code - 1]) << code;
        EXPECT_EQ(stored(code).Category, categories[code - 1]) << code;
        // Records outside the category must stay the same to the byte, not merely decode to the
        // same texts.
        if (categories[code - 1] != QStringLiteral("C")) {
            EXPECT_EQ(after.mid((code - 1) * 152, 152), before.mid((code - 1) * 152, 152)) << code;
        }
    }
}

// The name has three lengths: the tree and the current category keep all 60 characters, the table
// in memory 50, and the record in the file 20.
TEST_F(GoodsCommandsTest, RenameKeepsFiftyCharactersInTheGoodsAndTheWholeNameInTheTree)
{
    load({goods("A", "1")});
    state.Categories = {{0, "A"}};
    state.CurrentCategory = "A";
    const QString longName(60, u'x');
    categorycommands::renameCategory(state, 0, longName);
    EXPECT_EQ(state.GoodsTable[1].Category, QString(50, u'x'));
    EXPECT_EQ(stored(1).Category, QString(20, u'x'));
    EXPECT_EQ(state.CurrentCategory, longName);
    EXPECT_EQ(state.Categories[0].text, longName);
}

// With Base.db gone the rename cannot write. The goods, the current category and the node must
// then still agree on the old name.
TEST_F(GoodsCommandsTest, AFailedRenameLeavesTheGoodsTheNameAndTheNode)
{
    load({goods("B", "1"), goods("A", "2"), goods("A", "3")});
    state.Categories = {{0, "A"}};
    state.CurrentCategory = "A";
    ASSERT_TRUE(QFile::remove(path(goodsfile::FileName)));
    try {
        categorycommands::renameCategory(state, 0, "C");
        FAIL() << "no error";
    } catch (const SkladixError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Ошибка ввода-вывода: не удалось записать файл Base.db"));
    }
    EXPECT_EQ(state.GoodsTable[2].Category, QStringLiteral("A"));
    EXPECT_EQ(state.GoodsTable[3].Category, QStringLiteral("A"));
    EXPECT_EQ(state.CurrentCategory, QStringLiteral("A"));
    EXPECT_EQ(state.Categories, (Forest{{0, "A"}}));
}

TEST_F(GoodsCommandsTest, ARecordHalfWrittenByARenameIsPutBackAndSoAreTheOnesBeforeIt)
{
    load({goods("A", "1"), goods("A", "2"), goods("A", "3")});
    state.Categories = {{0, "A"}};
    state.CurrentCategory = "A";
    const QByteArray before = readFile(goodsfile::FileName);
    {
        // Lets the record of code 1 through and cuts the write of code 2 short, so one record is
        // already renamed and one is damaged when the error comes.
        const InjectedFault diskFull(2, {ENOSPC, true}, fileio::Call::Write);
        EXPECT_THROW(categorycommands::renameCategory(state, 0, "C"), SkladixError);
        EXPECT_TRUE(diskFull.fired());
    }
    EXPECT_EQ(stored(1).Category, QStringLiteral("A"));
    const QByteArray after = readFile(goodsfile::FileName);
    // Records 2 and 3 are compared byte by byte, which would show a half-written rest; record 1 is
    // checked above by its decoded category.
    EXPECT_EQ(after.mid(152), before.mid(152));
    EXPECT_EQ(state.GoodsTable[1].Category, QStringLiteral("A"));
}

// A fault at the k-th call of one kind during a rename, with k counted from 1.
struct RenameFaultCase
{
    const char* what;
    fileio::Call call;
    int k; // the call of that kind that fails
    fileio::Fault fault;
};

// GoogleTest finds this by argument lookup and prints the description of a failing case in place
// of the raw bytes of the struct.
void PrintTo(const RenameFaultCase& c, std::ostream* os)
{
    *os << c.what;
}

// Joins the goods fixture and its helpers with a test parameter, which the fixture itself does not
// have.
class RenameFaultTest : public GoodsCommandsTest, public testing::WithParamInterface<RenameFaultCase>
{
};

// A rename that fails part-way is taken back whole, in memory and in Base.db, so that a retry renames
// every item again and the goods file read afresh agrees with the tree.
TEST_P(RenameFaultTest, AFailedRenameIsTakenBackAndARetryRenamesEveryItem)
{
    // Four items are in A, with codes 1, 3, 4 and 5, so the rename writes four records and leaves
    // code 2 alone.
    load({goods("A", "1"), goods("B", "2"), goods("A", "3"), goods("A", "4"), goods("A", "5")});
    state.Categories = {{0, "A"}, {0, "B"}};
    state.CurrentCategory = "A";
    // The whole table is copied, so a change left behind in any field of any item would be found,
    // not just one in the category.
    const std::vector<GoodsItem> before = state.GoodsTable;
    {
        const InjectedFault fault(GetParam().k, GetParam().fault, GetParam().call);
        EXPECT_THROW(categorycommands::renameCategory(state, 0, "C"), SkladixError);
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(state.GoodsTable, before);
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(stored(code), before[size_t(code)]) << code;
    EXPECT_EQ(state.CurrentCategory, QStringLiteral("A"));
    EXPECT_EQ(state.Categories, (Forest{{0, "A"}, {0, "B"}}));

    // The retry matches goods by the old name. Had some stayed renamed after the failure, it would
    // have passed them over.
    categorycommands::renameCategory(state, 0, "C");
    // A second state reads the file from scratch, so the check does not lean on what the first one
    // has in memory.
    AppState reread{dir.path(), fileStorage(dir.path())};
    ASSERT_TRUE(goodsfile::Open(reread));
    const QStringList categories{"C", "B", "C", "C", "C"};
    for (int code = 1; code <= 5; ++code) {
        EXPECT_EQ(reread.item(code).Category, categories[code - 1]) << code;
        EXPECT_EQ(state.item(code).Category, categories[code - 1]) << code;
    }
    EXPECT_EQ(state.Categories, (Forest{{0, "C"}, {0, "B"}}));
}

// Records are written in the order of the codes 1, 3, 4, 5: the third write is code 4 and the
// fourth code 5. The last case fails after the four records are written, when just the sync
// remains, and must be taken back all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameFaultTest,
    testing::Values(RenameFaultCase{"third record fails", fileio::Call::Write, 3, {EIO}},
                    RenameFaultCase{"third record half written", fileio::Call::Write, 3, {ENOSPC, true}},
                    RenameFaultCase{"last record fails", fileio::Call::Write, 4, {EIO}},
                    RenameFaultCase{"sync after all records fails", fileio::Call::Sync, 1, {EIO}}));

// 9000 codes hold two full steps of 4096, at 4096 and 8192; the remaining 808 are not reported.
TEST_F(GoodsCommandsTest, RenameTellsItsProgressEvery4096Codes)
{
    load(std::vector<GoodsItem>(9000, goods("A", "x")));
    state.CurrentCategory = "A";
    std::vector<qint32> told;
    // With NoNode no tree node is renamed, but the goods of the current category are.
    categorycommands::renameCategory(state, NoNode, "B", [&](qint32 code) { told.push_back(code); });
    EXPECT_EQ(told, (std::vector<qint32>{4096, 8192}));
    EXPECT_EQ(stored(9000).Category, QStringLiteral("B"));
}

TEST_F(GoodsCommandsTest, ARenameStoppedPartWayPutsBackTheGoodsRenamedSoFar)
{
    load(std::vector<GoodsItem>(9000, goods("A", "x")));
    state.Categories = {{0, "A"}};
    state.CurrentCategory = "A";
    int asked = 0;
    // The empty argument stands for no progress callback. The stop is refused when first asked and
    // granted the second time, when part of the goods is already renamed and has to be put back.
    const categorycommands::Renamed done =
        categorycommands::renameCategory(state, 0, "B", {}, [&] { return ++asked == 2; });
    EXPECT_TRUE(done.stopped);
    EXPECT_EQ(asked, 2);
    // Codes from both sides of the 4096 steps, and the last one, which a rollback that is off by
    // one or ends too early would miss.
    for (qint32 code : {1, 4095, 4096, 8191, 8192, 9000}) {
        EXPECT_EQ(state.item(code).Category, QStringLiteral("A")) << code;
        EXPECT_EQ(stored(code).Category, QStringLiteral("A")) << code;
    }
    EXPECT_EQ(state.CurrentCategory, QStringLiteral("A"));
    EXPECT_EQ(state.Categories, (Forest{{0, "A"}}));

    // Asked but never stopped, the same call goes through, which also shows that the stopped one
    // left goods and tree ready for a new attempt.
    const categorycommands::Renamed whole =
        categorycommands::renameCategory(state, 0, "B", {}, [] { return false; });
    EXPECT_FALSE(whole.stopped);
    EXPECT_EQ(stored(9000).Category, QStringLiteral("B"));
    EXPECT_EQ(state.Categories, (Forest{{0, "B"}}));
}

TEST_F(GoodsCommandsTest, NewGoodsGetTheNextCodeAndTheCurrentCategory)
{
    // Longer than the 50 characters a category has in memory, so the new item's category is cut to
    // that length.
    state.CurrentCategory = QString(55, u'k');
    ASSERT_EQ(goodscommands::addGoods(state, typed()), goodscommands::GoodsAdded::Added);
    ASSERT_EQ(goodscommands::addGoods(state, typed()), goodscommands::GoodsAdded::Added);
    // The count is one more than the number of goods, because slot 0 of the table belongs to no
    // item: it starts at 1, and two goods make it 3.
    EXPECT_EQ(state.GoodsCount, 3);
    GoodsItem expected = typed();
    expected.Category = QString(50, u'k');
    // The next free code, not the 77 the typed item came with.
    expected.Code = "2";
    EXPECT_EQ(state.GoodsTable[2], expected);
    EXPECT_EQ(readFile(goodsfile::FileName).size(), 2 * 152);
    EXPECT_EQ(stored(2).Code, QStringLiteral("2"));
    EXPECT_EQ(stored(2).Name, QStringLiteral("Сыр"));
}

// A new item that must be refused. The pointer to member names the price field to empty; a null
// one leaves the item complete, so that just the count can be the reason.
struct RefusedCase
{
    QString GoodsItem::*emptied;
    qint32 goodsCount;
    goodscommands::GoodsAdded expected;
};

class NewGoodsRefusedTest : public DataFolderTest, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(NewGoodsRefusedTest, ChangesNothing)
{
    AppState state{dir.path(), fileStorage(dir.path())};
    GoodsItem item = goods("c", "n");
    if (GetParam().emptied)
        item.*GetParam().emptied = QString();
    // The limit is simulated by the count and a table of the same size, without creating goods. A
    // count of 1 stands for no goods yet.
    state.GoodsCount = GetParam().goodsCount;
    state.GoodsTable.resize(size_t(state.GoodsCount));
    EXPECT_EQ(goodscommands::addGoods(state, item), GetParam().expected);
    EXPECT_EQ(state.GoodsCount, GetParam().goodsCount);
    EXPECT_EQ(state.GoodsTable.size(), size_t(GetParam().goodsCount));
    // A refusal comes before any writing, so not even an empty Base.db may appear.
    EXPECT_FALSE(QFile::exists(path(goodsfile::FileName)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewGoodsRefusedTest,
    testing::Values(RefusedCase{&GoodsItem::PurchasePrice, 1, goodscommands::GoodsAdded::NoPrices},
                    RefusedCase{&GoodsItem::WholesalePrice, 1, goodscommands::GoodsAdded::NoPrices},
                    RefusedCase{&GoodsItem::RetailPrice, 1, goodscommands::GoodsAdded::NoPrices},
                    RefusedCase{nullptr, 1000000, goodscommands::GoodsAdded::LimitReached},
                    // The limit is checked before the prices.
                    RefusedCase{&GoodsItem::RetailPrice, 1000000, goodscommands::GoodsAdded::LimitReached}));

TEST_F(GoodsCommandsTest, NewGoodsThatBaseDbCannotTakeAreReported)
{
    load({goods("A", "1")});
    // A folder in the file's place cannot be opened for writing, also not by root.
    ASSERT_TRUE(QFile::remove(path(goodsfile::FileName)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(goodsfile::FileName));
    // Unlike a rename, an edit or a deletion, adding reports a failed write as a result and does
    // not throw.
    EXPECT_EQ(goodscommands::addGoods(state, typed()), goodscommands::GoodsAdded::SaveFailed);
}

TEST_F(GoodsCommandsTest, EditStoresEveryTypedTextButCategoryAndCode)
{
    load({goods("A", "1"), goods("A", "2")});
    goodscommands::editGoods(state, 2, typed(), QDateTime(QDate(2024, 12, 21), QTime(9, 5, 7)));
    // What was typed, except for category and code, which stay those of the item edited.
    GoodsItem expected = typed();
    expected.Category = "A";
    expected.Code = "2";
    EXPECT_EQ(state.GoodsTable[2], expected);
    EXPECT_EQ(state.EditCode, 2);
    // The whole item can be compared with its record because these texts are short enough to be
    // stored uncut.
    EXPECT_EQ(stored(2), expected);
    EXPECT_EQ(stored(1).Name, QStringLiteral("1"));
}

// A deletion keeps the record and overwrites just its category with the mark, so the goods after
// it keep their codes and their places in the file.
TEST_F(GoodsCommandsTest, DeleteMarksTheItemAndRewritesIt)
{
    load({goods("A", "1"), goods("A", "2")});
    goodscommands::deleteGoods(state, 1);
    EXPECT_EQ(state.EditCode, 1);
    EXPECT_EQ(state.GoodsTable[1].Category, QStringLiteral("_del"));
    EXPECT_EQ(stored(1).Category, QStringLiteral("_del"));
    EXPECT_EQ(stored(1).Name, QStringLiteral("1"));
    EXPECT_EQ(stored(2).Category, QStringLiteral("A"));
}

struct FailureCase
{
    const char* what;
    bool deleting;
    qint32 code;
    bool removeFile;
    const char* text;
};

class GoodsChangeFailureTest : public DataFolderTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(GoodsChangeFailureTest, PassesTheErrorOn)
{
    AppState state{dir.path(), fileStorage(dir.path())};
    // A single item, so code 1 is the one valid code: 2 is past the end, and 0 is the table's
    // unused slot, which must not count as an item.
    writeGoods({goods("A", "1")});
    ASSERT_TRUE(goodsfile::Open(state));
    // Removed after loading, so the item is found in memory and the failure comes at the write.
    if (GetParam().removeFile) {
        ASSERT_TRUE(QFile::remove(path(goodsfile::FileName)));
    }
    GoodsItem typed = goods("A", "new");
    // Taken just before the command, to be compared with the table once the error has been caught.
    const std::vector<GoodsItem> before = state.GoodsTable;
    try {
        if (GetParam().deleting)
            goodscommands::deleteGoods(state, GetParam().code);
        else
            goodscommands::editGoods(state, GetParam().code, typed,
                                     QDateTime(QDate(2024, 12, 21), QTime(9, 5, 7)));
        FAIL() << "no error";
    } catch (const SkladixError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(GetParam().text));
    }
    // A change that did not reach the file is taken back.
    EXPECT_EQ(state.GoodsTable, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsChangeFailureTest,
    testing::Values(FailureCase{"edit of no item", false, 2, false, "Товар с кодом 2 не найден"},
                    FailureCase{"delete of no item", true, 0, false, "Товар с кодом 0 не найден"},
                    FailureCase{"edit without Base.db", false, 1, true,
                                "Ошибка ввода-вывода: не удалось записать файл Base.db"},
                    FailureCase{"delete without Base.db", true, 1, true,
                                "Ошибка ввода-вывода: не удалось записать файл Base.db"}));

} // namespace
