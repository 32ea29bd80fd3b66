/*
 * Exercises adding, renaming and deleting categories through the main window's buttons, pop-up
 * menu and dialogs. After a command the tests compare the tree widget, the tree file List.db, the
 * goods file Base.db and the in-memory state, since goods are tied to a node by nothing but its
 * text and the four must agree. Failures are staged by removing files, by putting a folder or a
 * FIFO in their place, or by an injected write error, and a failed rename must leave all of them
 * as they were. Restarts show that what was stored reads back the same.
 */
#include "catalog/category_add_dialog.h"
#include "catalog/category_rename_dialog.h"
#include "catalog/subcategory_add_dialog.h"
#include "common/category_tree.h"
#include "reports/sales_report_window.h"
#include "reports/stock_report_window.h"
#include "store/goods_file.h"
#include "support/app_test.h"
#include "support/injected_fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <utility>
#include <vector>

using categoryfile::Forest;

namespace {

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");

// What the tree shows, as the tree file would hold it. Depth first without recursion, so that the
// deep tree of one test cannot exhaust the stack.
Forest forestOf(const QTreeWidget& tree)
{
    // A node is written before its children, each with its depth. For A with children A1 and A2,
    // followed by B, the result is {0,A} {1,A1} {1,A2} {0,B}.
    Forest forest;
    std::vector<std::pair<const QTreeWidgetItem*, int>> pending; // node and depth, next one last
    // Items are taken from the end of the vector, so siblings are pushed last to first and come
    // out in tree order.
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i)
        pending.emplace_back(tree.topLevelItem(i), 0);
    while (!pending.empty()) {
        // The pair is copied, not referenced, because pop_back() on the next line destroys the
        // element.
        const auto [item, depth] = pending.back();
        pending.pop_back();
        forest.push_back({depth, item->text(0)});
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.emplace_back(item->child(i), depth + 1);
    }
    return forest;
}

// Puts tree and goods on disk, starts the application on them and offers the user's actions as
// helpers. Nodes are passed by text and looked up again after each command, because a command may
// refill the tree and free the old items.
class CategoryTest : public AppTest
{
protected:
    void startWith(const Forest& tree, std::vector<GoodsItem> items = {})
    {
        // Both files are written before start(). Without items no goods file is written here,
        // which is not the same as an empty one.
        writeTree(tree);
        if (!items.empty())
            writeGoods(std::move(items));
        start();
        // Whatever was shown while starting is dropped, so that a test counts the boxes of its own
        // actions alone.
        ui.clearShown();
        main().show();
    }

    Forest fileForest() const
    {
        const auto read = categoryfile::read(path(categoryfile::FileName));
        // An unreadable file gives an empty forest, which fails the comparison with any tree that
        // has nodes.
        return read ? read->nodes : Forest{};
    }
    Forest treeForest() const { return forestOf(child<QTreeWidget>(main(), "TreeView1")); }

    QTreeWidgetItem* node(const QString& text, int which = 0) const
    {
        // The whole tree is searched for an exact match. Where several nodes share a text, which
        // picks one of them counting from 0; null means there is no such node.
        const auto found =
            child<QTreeWidget>(main(), "TreeView1").findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return which < found.size() ? found[which] : nullptr;
    }

    // Types a name into one of the add dialogs opened by a main window button and adds it.
    void add(const char* mainButton, const QString& name)
    {
        // Set before the click, because the click does not return while the dialog is open.
        ui.whileModal([name](QDialog& d) {
            auto* edit = &child<QLineEdit>(d, "Edit1");
            EXPECT_EQ(edit->text(), QString()) << "the name field starts empty";
            type(*edit, name);
            click(d, "BitBtn1");
            // The add dialogs close even when the tree file could not be written, as
            // TreeWriteFailureTest relies on; the rename dialog stays open in that case.
            EXPECT_FALSE(d.isVisible());
        });
        click(main(), mainButton);
    }

    // Opens the pop-up menu's rename on a node, as a right-click on it does, and confirms newName.
    void rename(QTreeWidgetItem* target, const QString& newName)
    {
        // Choosing the node and calling the click handler make it the current category. The rename
        // itself acts on the node given to setPopupNode, so both are needed to stand for a
        // right-click.
        child<QTreeWidget>(main(), "TreeView1").setCurrentItem(target);
        main().TreeView1Click();
        main().setPopupNode(target);
        ui.whileModal([newName](QDialog& d) {
            auto* edit = &child<QLineEdit>(d, "Edit1");
            // The field opens with the old name; selecting it makes the typed text replace it
            // instead of adding to it.
            edit->selectAll();
            type(*edit, newName);
            click(d, "BitBtn1");
        });
        child<QAction>(main(), "N18").trigger();
    }

    QByteArray record(const QByteArray& file, int code) const
    {
        // Records have a fixed size and lie in code order from code 1, so code 3 starts at twice
        // the record size.
        return file.mid((code - 1) * goodsfile::RecordSize, goodsfile::RecordSize);
    }
};

// Where each command puts a new node is the core's table (CategoryCommandsTest); here the two buttons
// hand the chosen node to the commands, and the file, the tree and the choice follow.
TEST_F(CategoryTest, TheAddButtonsPutTheNewNodeBesideOrUnderTheChosenOne)
{
    startWith({{0, A}, {1, "A1"}, {1, "A2"}, {0, B}});
    // A marker that no node carries, so a change made by the subcategory command would be seen.
    state->CurrentCategory = QStringLiteral("before");
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node("A1"));
    // Read after the node is chosen, so that an effect of the choice itself is not put down to the
    // add below.
    const QString before = state->CurrentCategory;

    add("BitBtn2", QStringLiteral("S"));
    // S goes one level below the chosen A1.
    const Forest withSubcategory = {{0, A}, {1, "A1"}, {2, "S"}, {1, "A2"}, {0, B}};
    EXPECT_EQ(fileForest(), withSubcategory);
    EXPECT_EQ(treeForest(), withSubcategory);
    // A subcategory leaves the current category and the chosen node as they were.
    EXPECT_EQ(state->CurrentCategory, before);
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn4").isEnabled());
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").currentItem(), node("A1"));
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").selectedItems(), QList<QTreeWidgetItem*>{node("A1")});

    add("BitBtn1", QStringLiteral("N"));
    // N becomes a sibling of the chosen A1 but is placed last among the children of A, after A2,
    // and not right behind A1.
    const Forest withCategory = {{0, A}, {1, "A1"}, {2, "S"}, {1, "A2"}, {1, "N"}, {0, B}};
    EXPECT_EQ(fileForest(), withCategory);
    EXPECT_EQ(treeForest(), withCategory);
    // A category becomes the current one and is chosen in the tree.
    EXPECT_EQ(state->CurrentCategory, QStringLiteral("N"));
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn4").isEnabled());
    ASSERT_TRUE(node("N"));
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").currentItem(), node("N"));
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").selectedItems(), QList<QTreeWidgetItem*>{node("N")});
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(CategoryTest, AddingACategoryEnablesNewGoodsWithoutATreeFile)
{
    // No tree file is written, so the program starts without any category and new goods have
    // nowhere to go.
    start();
    ui.clearShown();
    EXPECT_FALSE(child<QPushButton>(main(), "BitBtn4").isEnabled());
    add("BitBtn1", A);
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn4").isEnabled());
    EXPECT_EQ(fileForest(), (Forest{{0, A}}));
}

TEST_F(CategoryTest, AnEmptyNameAddsAnEmptyNodeThatTakesGoods)
{
    startWith({{0, A}});
    state->CurrentCategory = A;
    add("BitBtn1", QString());
    EXPECT_EQ(fileForest(), (Forest{{0, A}, {0, QString()}}));
    // The empty string is the name of a real category here. Having no category at all is told by
    // noCurrentCategory, not by an empty name.
    EXPECT_EQ(state->CurrentCategory, QString());

    ui.whileModal([](QDialog& d) {
        // The three prices are filled in before confirming; the item's other fields keep what the
        // dialog offers.
        for (const char* price : {"Edit3", "Edit4", "Edit5"})
            type(child<QLineEdit>(d, price), "1");
        click(d, "BitBtn1");
    });
    click(main(), "BitBtn4");
    EXPECT_EQ(state->item(1).Category, QString());
    // Column 0 holds the goods code: the new item is listed under the node without a name.
    EXPECT_EQ(goodsColumn(0), QStringList{"1"});
}

TEST_F(CategoryTest, ClosingAnAddDialogAddsNothingAndTheNextOpeningIsEmpty)
{
    startWith({{0, A}});
    const QByteArray file = readFile(categoryfile::FileName);
    // A name is typed but the confirming button is not pressed, so nothing may be written.
    ui.whileModal([](QDialog& d) { type(child<QLineEdit>(d, "Edit1"), "X"); });
    click(main(), "BitBtn2");
    EXPECT_EQ(readFile(categoryfile::FileName), file);
    EXPECT_EQ(treeForest(), (Forest{{0, A}}));
    add("BitBtn2", "Y"); // checks the field was emptied
}

TEST_F(CategoryTest, DeletingANodeRemovesItsSubtreeAndKeepsItsGoods)
{
    // Each node has one item of its own, so goods lost with any level of the subtree would show
    // up.
    startWith({{0, A}, {1, "A1"}, {2, "A11"}, {0, B}},
              {goods(A, "a"), goods("A1", "a1"), goods("A11", "a11"), goods(B, "b")});
    const QByteArray base = readFile(goodsfile::FileName);
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(A));
    EXPECT_EQ(goodsColumn(1), QStringList{"a"});

    ui.answer(true);
    click(main(), "BitBtn6");

    EXPECT_EQ(ui.texts(FakeInteraction::Confirm),
              QStringList{QStringLiteral("Вы действительно хотите удалить данную категорию?")});
    EXPECT_EQ(treeForest(), (Forest{{0, B}}));
    EXPECT_EQ(fileForest(), (Forest{{0, B}}));
    // No neighbouring node is chosen in place of the deleted one.
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").currentItem(), nullptr);
    EXPECT_TRUE(child<QTreeWidget>(main(), "TreeView1").selectedItems().isEmpty());
    // The category shown is gone: none is current and the list shows nothing.
    EXPECT_TRUE(state->noCurrentCategory);
    // An empty goods list still has one blank row, hence a list of one empty string and not an
    // empty list.
    EXPECT_EQ(goodsColumn(1), QStringList{QString()});
    // The goods keep the names of the deleted categories, and Base.db stays the same byte for
    // byte.
    EXPECT_EQ(readFile(goodsfile::FileName), base);

    // A node of the old name brings the goods back.
    add("BitBtn1", "A11");
    // The new node stands at the top level, while the old A11 lay two levels down: the text alone
    // ties the goods to it.
    chooseCategory("A11");
    EXPECT_EQ(goodsColumn(1), QStringList{"a11"});
}

TEST_F(CategoryTest, DeletingAsksFirstAndNeedsANode)
{
    startWith({{0, A}, {0, B}});
    const QByteArray file = readFile(categoryfile::FileName);
    click(main(), "BitBtn6"); // no node selected: nothing is asked
    // Without a chosen node even the confirmation is left out.
    EXPECT_TRUE(ui.shown().empty());

    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(B));
    // Declined, the deletion must leave the widget and the file alone.
    ui.answer(false);
    click(main(), "BitBtn6");
    EXPECT_EQ(treeForest(), (Forest{{0, A}, {0, B}}));
    EXPECT_EQ(readFile(categoryfile::FileName), file);
}

TEST_F(CategoryTest, RenameMovesEveryGoodsItemOfTheOldName)
{
    // Codes 1, 4 and 6 are in A. The others must stay: a deleted item, one of the subcategory A1,
    // and one whose category differs from A in case alone.
    startWith({{0, A}, {1, "A1"}, {0, B}},
              {goods(A, "x"), goods(GoodsItem::DeletedMark, "gone"), goods("A1", "child"), goods(A, "y"),
               goods(QStringLiteral("a"), "other case"), goods(A, "z")});
    const QByteArray before = readFile(goodsfile::FileName);

    rename(node(A), QStringLiteral("C"));

    const QByteArray after = readFile(goodsfile::FileName);
    for (int code : {1, 4, 6}) {
        // The file and the memory are checked apart, since either could be updated without the
        // other.
        EXPECT_EQ(goodsfile::decodeRecord(record(after, code).constData()).Category, QStringLiteral("C"))
            << code;
        EXPECT_EQ(state->item(code).Category, QStringLiteral("C"));
    }
    for (int code : {2, 3, 5})
        EXPECT_EQ(record(after, code), record(before, code)) << code;
    // The child A1 keeps its name and its place under the renamed node.
    EXPECT_EQ(treeForest(), (Forest{{0, "C"}, {1, "A1"}, {0, B}}));
    EXPECT_EQ(fileForest(), treeForest());
    EXPECT_EQ(state->CurrentCategory, QStringLiteral("C"));
    // The list follows the rename: the current category is C now and shows the same three goods.
    EXPECT_EQ(goodsColumn(1), (QStringList{"x", "y", "z"}));
}

TEST_F(CategoryTest, ARenameOverManyGoodsShowsItsProgressAndWritesThemAll)
{
    // Ten items above the dialog's own threshold, so that the rename is long enough to show
    // progress.
    std::vector<GoodsItem> items(size_t(TForm9::ProgressGoods) + 10, goods(A, "x"));
    // Index 7 is code 8, a single item of another category amid the many, to show that the rewrite
    // does not take in everything.
    items[7].Category = B;
    startWith({{0, A}, {0, B}}, items);

    rename(node(A), QStringLiteral("C"));

    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].label, QStringLiteral("Переименование категории..."));
    // Progress counts all goods, not just those that match.
    EXPECT_EQ(ui.progressShown[0].maximum, state->GoodsCount);
    EXPECT_GT(ui.progressShown[0].last, 0);
    const QByteArray after = readFile(goodsfile::FileName);
    // The records are rewritten in place, so the file neither grows nor shrinks.
    ASSERT_EQ(after.size(), qsizetype(items.size()) * goodsfile::RecordSize);
    for (int code = 1; code <= int(items.size()); ++code) {
        const QString expected = code == 8 ? B : QStringLiteral("C");
        ASSERT_EQ(goodsfile::decodeRecord(record(after, code).constData()).Category, expected) << code;
    }
}

TEST_F(CategoryTest, ARenameStoppedInItsProgressRenamesNothing)
{
    std::vector<GoodsItem> items(size_t(TForm9::ProgressGoods) + 10, goods(A, "x"));
    startWith({{0, A}, {0, B}}, items);
    bool stillOpen = false;
    // Set before the rename begins; the cancel comes when the progress reaches 8192.
    ui.cancelProgressAt(8192);
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(A));
    main().TreeView1Click();
    // Read after the click on the node, which may itself change the current category.
    const QString current = state->CurrentCategory;
    main().setPopupNode(node(A));
    // Written out instead of calling rename(), because whether the dialog is still open has to be
    // noted while it runs.
    ui.whileModal([&](QDialog& d) {
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("C"));
        click(d, "BitBtn1");
        stillOpen = d.isVisible();
    });
    child<QAction>(main(), "N18").trigger();

    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].label, QStringLiteral("Переименование категории..."));
    EXPECT_EQ(ui.progressShown[0].last, 8192);
    EXPECT_TRUE(stillOpen);
    const QByteArray after = readFile(goodsfile::FileName);
    // The first code, two at the point where the work stopped and the last one: items already
    // passed and items not yet reached must both hold the old name.
    for (int code : {1, 8191, 8192, int(items.size())}) {
        EXPECT_EQ(goodsfile::decodeRecord(record(after, code).constData()).Category, A) << code;
        EXPECT_EQ(state->item(code).Category, A) << code;
    }
    EXPECT_EQ(state->CurrentCategory, current);
    EXPECT_EQ(treeForest(), (Forest{{0, A}, {0, B}}));
    EXPECT_EQ(fileForest(), (Forest{{0, A}, {0, B}}));
    // A stop asked for by the user is no failure and shows no error box.
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(CategoryTest, RenamingOneOfTwoNodesOfANameMovesTheGoodsOfBoth)
{
    startWith({{0, A}, {0, A}}, {goods(A, "x"), goods(A, "y")});
    // The second of the two nodes is renamed. Goods hold the text and not the node, so those of A
    // cannot be told apart and all of them move.
    rename(node(A, 1), B);
    EXPECT_EQ(treeForest(), (Forest{{0, A}, {0, B}}));
    EXPECT_EQ(goodsColumn(1), (QStringList{"x", "y"}));
    chooseCategory(A);
    // The first node keeps its name but has no goods left; the blank row is the empty list.
    EXPECT_EQ(goodsColumn(0), QStringList{QString()});
}

TEST_F(CategoryTest, RenameOkIsEnabledByTheFirstChangeAndCancelChangesNothing)
{
    startWith({{0, A}}, {goods(A, "x")});
    // Looked at before its first opening, when the field still holds its initial text and
    // confirming is not possible.
    TForm9& dialog = windows->form9();
    EXPECT_EQ(child<QLineEdit>(dialog, "Edit1").text(), QStringLiteral("Edit1"));
    EXPECT_FALSE(child<QPushButton>(dialog, "BitBtn1").isEnabled());

    const QByteArray base = readFile(goodsfile::FileName);
    const QByteArray list = readFile(categoryfile::FileName);
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(A));
    main().TreeView1Click();
    main().setPopupNode(node(A));
    ui.whileModal([](QDialog& d) {
        EXPECT_EQ(child<QLineEdit>(d, "Edit1").text(), QStringLiteral("A"));
        // Filling in the old name on opening already counts as a change, so the button is enabled
        // before anything is typed.
        EXPECT_TRUE(child<QPushButton>(d, "BitBtn1").isEnabled());
        type(child<QLineEdit>(d, "Edit1"), "Z");
        // BitBtn2 is the cancel button: the typed Z is dropped and both files stay as they were.
        click(d, "BitBtn2");
        EXPECT_FALSE(d.isVisible());
    });
    child<QAction>(main(), "N18").trigger();
    EXPECT_EQ(readFile(goodsfile::FileName), base);
    EXPECT_EQ(readFile(categoryfile::FileName), list);
    EXPECT_EQ(node(A)->text(0), A);
    EXPECT_EQ(state->CurrentCategory, A);
}

TEST_F(CategoryTest, ARenameThatCannotWriteChangesNothingAndStaysOpen)
{
    startWith({{0, A}}, {goods(A, "x"), goods(A, "y")});
    const QByteArray list = readFile(categoryfile::FileName);
    // The goods file is taken away while the program runs, so the rename fails on Base.db, before
    // it gets to the tree file.
    ASSERT_TRUE(QFile::remove(path(goodsfile::FileName)));
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(A));
    main().TreeView1Click();
    main().setPopupNode(node(A));
    ui.whileModal([this](QDialog& d) {
        auto* edit = &child<QLineEdit>(d, "Edit1");
        edit->selectAll();
        type(*edit, B);
        click(d, "BitBtn1");
        // The dialog stays open with the new name in it, so the user can try again.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui.errors(),
                  QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл Base.db")});
    });
    child<QAction>(main(), "N18").trigger();
    EXPECT_EQ(state->item(1).Category, A); // taken back, as the file holds it
    EXPECT_EQ(state->item(2).Category, A);
    EXPECT_EQ(node(A)->text(0), A);
    EXPECT_EQ(state->CurrentCategory, A);
    // The tree file must not get the new name when the goods could not take it; node and goods
    // would part.
    EXPECT_EQ(readFile(categoryfile::FileName), list);
}

// A rename whose rewrite of Base.db fails part-way is taken back, so that the retry in the dialog that
// stays open moves every item: after a restart each item's category is a node's text.
TEST_F(CategoryTest, ARenameThatFailsPartWayIsTakenBackAndTheRetryMovesEveryItem)
{
    // Codes 1, 3 and 4 are to move and code 2 is not. With the second write failing, code 1 has
    // been rewritten and code 3 has not.
    startWith({{0, A}, {0, B}}, {goods(A, "1"), goods(B, "2"), goods(A, "3"), goods(A, "4")});
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(A));
    main().TreeView1Click();
    main().setPopupNode(node(A));
    ui.whileModal([this](QDialog& d) {
        auto* edit = &child<QLineEdit>(d, "Edit1");
        edit->selectAll();
        type(*edit, "C");
        {
            // The first record is rewritten, the second fails.
            const InjectedFault fault(2, {EIO}, fileio::Call::Write);
            // The fault lasts as long as this block, so the second click below meets a working
            // disk.
            click(d, "BitBtn1");
            // Makes sure the write really failed; otherwise the test would pass without having
            // tried the way back.
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui.errors(),
                  QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл Base.db")});
        // The tree shows the old name between the failure and the retry.
        EXPECT_EQ(treeForest(), (Forest{{0, A}, {0, B}}));
        // Nothing is typed again: the dialog has kept the new name.
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    child<QAction>(main(), "N18").trigger();
    // Still the one error of the first attempt; the retry adds none.
    EXPECT_EQ(ui.errors().size(), 1);

    // The restart reads the files anew, so what follows is what was stored and not what memory
    // held.
    restart();
    EXPECT_EQ(treeForest(), (Forest{{0, "C"}, {0, B}}));
    const QStringList categories{"C", B, "C", "C"};
    for (int code = 1; code <= 4; ++code)
        EXPECT_EQ(state->item(code).Category, categories[code - 1]) << code;
    chooseCategory("C");
    EXPECT_EQ(goodsColumn(1), (QStringList{"1", "3", "4"}));
}

// When List.db cannot take the new name, the goods are taken back in Base.db too, so that the node and
// its goods still agree after a restart.
TEST_F(CategoryTest, ARenameTheTreeFileCannotTakeIsTakenBackInTheGoodsFileToo)
{
    startWith({{0, A}}, {goods(A, "x"), goods(A, "y")});
    // A folder in place of the file makes each write to it fail, whatever rights the tests run
    // with.
    ASSERT_TRUE(QFile::remove(path(categoryfile::FileName)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(categoryfile::FileName));
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(A));
    main().TreeView1Click();
    main().setPopupNode(node(A));
    ui.whileModal([this](QDialog& d) {
        auto* edit = &child<QLineEdit>(d, "Edit1");
        edit->selectAll();
        type(*edit, B);
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible());
    });
    child<QAction>(main(), "N18").trigger();
    EXPECT_EQ(ui.errors(),
              QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл List.db")});
    EXPECT_EQ(treeForest(), (Forest{{0, A}}));
    EXPECT_EQ(state->CurrentCategory, A);
    const QByteArray base = readFile(goodsfile::FileName);
    // By now the goods had been renamed successfully, so the old name must be back both in memory
    // and in the records on disk.
    for (int code = 1; code <= 2; ++code) {
        EXPECT_EQ(state->item(code).Category, A) << code;
        EXPECT_EQ(goodsfile::decodeRecord(record(base, code).constData()).Category, A) << code;
    }

    // The folder is cleared away and the old tree written again, so that the restart has a List.db
    // to match against the goods.
    ASSERT_TRUE(QDir(path(categoryfile::FileName)).removeRecursively());
    writeTree({{0, A}});
    restart();
    chooseCategory(A);
    EXPECT_EQ(goodsColumn(1), (QStringList{"x", "y"}));
}

// Base.db keeps 20 characters of a category: the dialogs take no more, so the goods stay listed.
TEST_F(CategoryTest, CategoryNamesAreLimitedToWhatTheGoodsFileKeeps)
{
    startWith({{0, A}});
    const QString typed = QStringLiteral("Молочные продукты и сыры"); // 24 characters
    // The cut falls behind "Молочные продукты и ", so the kept name ends in a space. That space
    // has to survive in both files for them to match.
    const QString kept = typed.left(20);
    add("BitBtn1", typed);
    EXPECT_EQ(fileForest(), (Forest{{0, A}, {0, kept}}));
    ui.whileModal([](QDialog& d) {
        for (const char* price : {"Edit3", "Edit4", "Edit5"})
            type(child<QLineEdit>(d, price), "1");
        click(d, "BitBtn1");
    });
    // The item goes into the category just added, which adding has made the current one.
    click(main(), "BitBtn4");

    restart();
    chooseCategory(kept);
    EXPECT_EQ(goodsColumn(0), QStringList{"1"});

    main().show();
    // The 48 characters typed are cut to the first 20, which is the name the node already had.
    // This covers the limit of the rename dialog, and the goods must still be found.
    rename(node(kept), typed + typed);
    EXPECT_EQ(node(A, 0)->text(0), A);
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").topLevelItem(1)->text(0), typed.left(20));
    restart();
    chooseCategory(typed.left(20));
    EXPECT_EQ(goodsColumn(0), QStringList{"1"});
}

// A List.db written elsewhere may hold longer names than the dialogs take: they are cut as the goods
// file cuts the goods' category, so the node and its goods agree before and after a restart.
TEST_F(CategoryTest, LongNodeTextsReadFromTheFileAreCutToWhatTheGoodsKeep)
{
    const QString parent = QStringLiteral("Молочные продукты и сыры");      // 24 characters
    const QString subcategory = QStringLiteral("Сыры твёрдые выдержанные"); // 24 characters
    // The tree file gets the full 24 characters, past what the dialogs would let through.
    startWith({{0, parent}, {1, subcategory}}, {goods(parent, "a")});
    // Both levels are cut, the subcategory to "Сыры твёрдые выдержа".
    const Forest cut{{0, parent.left(20)}, {1, subcategory.left(20)}};
    EXPECT_EQ(treeForest(), cut);
    chooseCategory(parent.left(20));
    EXPECT_EQ(goodsColumn(1), QStringList{"a"});

    for (QTreeWidget* tree : {&child<QTreeWidget>(windows->form8(), "TreeView1"),
                              &child<QTreeWidget>(windows->form12(), "TreeView1")}) {
        // Both windows fill their trees from List.db with their own methods, so each must show the
        // same cut as the main window.
        windows->form8().OpenList_o();
        windows->form12().OpenList_s();
        EXPECT_EQ(forestOf(*tree), cut) << tree->window()->objectName().toStdString();
    }

    // The next change of the tree stores the names as shown.
    add("BitBtn1", B);
    EXPECT_EQ(fileForest(), (Forest{{0, parent.left(20)}, {1, subcategory.left(20)}, {0, B}}));
    restart();
    chooseCategory(parent.left(20));
    EXPECT_EQ(goodsColumn(1), QStringList{"a"});
}

// Messages and error boxes, in the order shown.
QStringList boxes(const FakeInteraction& ui)
{
    // Errors and plain messages are gathered together, so that one failure reported once in each
    // way counts as two. Confirmations and dialogs are left out.
    QStringList texts;
    for (const FakeInteraction::Shown& shown : ui.shown()) {
        if (shown.kind == FakeInteraction::Message || shown.kind == FakeInteraction::Error)
            texts << shown.text;
    }
    return texts;
}

} // namespace

// List.db replaced by a folder of that name: the tree file can no longer be written.
class TreeWriteFailureTest : public CategoryTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(TreeWriteFailureTest, AFailedTreeWriteShowsTheErrorBoxNamingTheFile)
{
    startWith({{0, A}});
    ASSERT_TRUE(QFile::remove(path(categoryfile::FileName)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(categoryfile::FileName));
    // The parameter is either the name of an add button or the word rename, which goes through the
    // pop-up menu.
    const QString command = QLatin1String(GetParam());
    if (command == "rename")
        rename(node(A), B);
    else
        add(GetParam(), B);
    EXPECT_EQ(ui.errors(),
              QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл List.db")});
    // errors() above would miss a second report that came as a plain message; this count includes
    // it.
    EXPECT_EQ(boxes(ui).size(), 1u) << "the failed write is reported once";
}

INSTANTIATE_TEST_SUITE_P(Commands, TreeWriteFailureTest, testing::Values("BitBtn1", "BitBtn2", "rename"));

TEST_F(CategoryTest, AFolderInPlaceOfTheTreeFileIsReportedOnceAtStartAndOncePerChange)
{
    const QString damaged = QStringLiteral("Ошибка при загрузке списка категорий: файл List.db повреждён или "
                                           "не прочитан полностью");
    const QString notSaved = QStringLiteral("Список категорий не сохранён: не удалось сохранить копию "
                                            "повреждённого файла List.db");
    // The folder is there before the program starts, so reading fails first and the program knows
    // from the outset that the file is damaged.
    ASSERT_TRUE(QDir(dir.path()).mkdir(categoryfile::FileName));
    // An empty goods file keeps complaints about the goods out of the boxes counted below.
    writeGoods({});
    start();
    EXPECT_EQ(boxes(ui), QStringList{damaged});
    main().show();
    for (const char* command : {"BitBtn1", "BitBtn2", "BitBtn1"}) {
        ui.clearShown();
        add(command, B);
        // A damaged file has to be copied before it is replaced. A folder cannot be copied as a
        // file, so each change stops there and repeats the same message.
        EXPECT_EQ(boxes(ui), QStringList{notSaved}) << command;
    }
    EXPECT_TRUE(QFileInfo(path(categoryfile::FileName)).isDir());

    // The folder taking the file's place while the program runs: the changes meet it on writing until a
    // read finds it, then on keeping a copy; each change is reported once.
    ASSERT_TRUE(QDir(dir.path()).rmdir(categoryfile::FileName));
    writeTree({{0, A}});
    // This start reads a whole file; the folder takes its place afterwards, unknown to the
    // program.
    restart();
    main().show();
    ASSERT_TRUE(QFile::remove(path(categoryfile::FileName)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(categoryfile::FileName));
    const QString notWritten = QStringLiteral("Ошибка ввода-вывода: не удалось записать файл List.db");
    ui.clearShown();
    ui.answer(true);
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(A));
    click(main(), "BitBtn6");
    // The deletion still takes the file to be whole and fails on the write itself.
    EXPECT_EQ(boxes(ui), QStringList{notWritten});
    ui.clearShown();
    add("BitBtn1", B);
    EXPECT_EQ(boxes(ui), QStringList{notWritten});
    ui.clearShown();
    add("BitBtn2", B);
    // By the third change a read has met the folder, so the program stops at the copy and no
    // longer tries to write.
    EXPECT_EQ(boxes(ui), QStringList{notSaved});
}

TEST_F(CategoryTest, ATreeFileNotReadWholeIsKeptBesideItBeforeTheNextSave)
{
    writeTree({{0, A}, {1, QStringLiteral("A1")}});
    // The length is given because the appended bytes include a zero, at which a plain literal
    // would end.
    const QByteArray damaged = readFile(categoryfile::FileName) + QByteArray("\x07\x00\x02zz", 5);
    writeFile(categoryfile::FileName, damaged);
    writeGoods({goods(A, "a")});
    start();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Ошибка при загрузке списка категорий: файл List.db "
                                                        "повреждён или не прочитан полностью")});
    // The nodes in front of the bad tail are still shown, and loading leaves the file as it is.
    EXPECT_EQ(treeForest(), (Forest{{0, A}, {1, QStringLiteral("A1")}}));
    EXPECT_EQ(readFile(categoryfile::FileName), damaged);
    ui.clearShown();
    main().show();

    add("BitBtn1", B);
    const QString copy = path("List.db.damaged-21.12.2024_09.05.07");
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Повреждённый файл списка категорий сохранён как ") +
                                         QDir::toNativeSeparators(copy)});
    // The copy holds the damaged bytes unchanged, and it is made before the first save replaces
    // the file.
    EXPECT_EQ(readFile("List.db.damaged-21.12.2024_09.05.07"), damaged);
    EXPECT_EQ(fileForest(), (Forest{{0, A}, {1, QStringLiteral("A1")}, {0, B}}));

    // The file is whole again: later saves replace it without a word.
    ui.clearShown();
    // The save above wrote a whole file, so this one needs no copy and shows no message.
    add("BitBtn1", QStringLiteral("C"));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(fileForest().size(), 4u);
    EXPECT_EQ(readFile("List.db.damaged-21.12.2024_09.05.07"), damaged);
}

TEST_F(CategoryTest, AFifoInPlaceOfTheTreeFileIsNeverWrittenOver)
{
    // Opening a FIFO for reading can block until someone writes to it, so the start must get past
    // it without hanging.
    makeFifo(categoryfile::FileName);
    start();
    ui.clearShown();
    main().show();
    add("BitBtn1", B);
    // The change is reported once: the read that follows says nothing more about the same file.
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Список категорий не сохранён: не удалось сохранить копию "
                                         "повреждённого файла List.db")});
    // Together the two checks say that the name still exists and is not a regular file: the save
    // did not replace the FIFO.
    EXPECT_FALSE(QFileInfo(path(categoryfile::FileName)).isFile());
    EXPECT_TRUE(QFileInfo::exists(path(categoryfile::FileName)));
}

TEST_F(CategoryTest, ADeepTreeIsWalkedWithoutRecursion)
{
    QTreeWidget tree;
    QTreeWidgetItem* item = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("0")});
    // Deep enough that one call per level could run out of stack.
    constexpr int Levels = 60000;
    for (int depth = 1; depth < Levels; ++depth)
        item = new QTreeWidgetItem(item, QStringList{QString::number(depth)});
    const Forest forest = forestOf(tree);
    ASSERT_EQ(forest.size(), size_t(Levels));
    // Depths count from 0, so the last node has depth 59999 and the same number as its text.
    EXPECT_EQ(forest.back(), (categoryfile::Node{Levels - 1, QString::number(Levels - 1)}));
    // Taken apart from the deepest node up, since an item deletes its children recursively.
    while (item) {
        // The parent is read before the item is deleted; for the top item it is null, which ends
        // the loop with the tree empty.
        QTreeWidgetItem* parent = item->parent();
        delete item;
        item = parent;
    }
}

TEST_F(CategoryTest, NoSubcategoryBeyondTheDeepestLevelThatIsReadBack)
{
    Forest chain;
    // Depths 0 to 999 make 1000 levels, the most that are allowed; each node's text is its depth.
    for (int depth = 0; depth < 1000; ++depth)
        chain.push_back({depth, QString::number(depth)});
    startWith(chain);
    const QByteArray file = readFile(categoryfile::FileName);
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node("999"));
    // add() is not used here, because it expects the name to be accepted.
    ui.whileModal([](QDialog& d) {
        type(child<QLineEdit>(d, "Edit1"), "deeper");
        click(d, "BitBtn1");
    });
    click(main(), "BitBtn2");
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Подкатегория не добавлена: вложенность категорий не "
                                                        "может быть больше 1000 уровней")});
    // The refusal comes before anything is written, so file and tree both keep the chain as it
    // was.
    EXPECT_EQ(readFile(categoryfile::FileName), file);
    EXPECT_EQ(treeForest(), chain);

    // One level up there is room.
    ui.clearShown();
    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node("998"));
    add("BitBtn2", "sibling");
    EXPECT_TRUE(ui.messages().isEmpty());
    // Under 998 the new node gets depth 999, the deepest allowed, and follows the node 999 as the
    // last one in the file.
    EXPECT_EQ(fileForest().back(), (categoryfile::Node{999, "sibling"}));
}

namespace {

// The tree as the user left it: a rename or a deletion keeps the other open nodes open.
TEST_F(CategoryTest, RenameAndDeleteKeepTheOpenNodesOpen)
{
    startWith({{0, A}, {1, "A1"}, {2, "A1a"}, {0, B}, {1, "B1"}});
    // The nodes are opened by hand, so that the checks below find open nodes because they were
    // kept open and not by default.
    node(A)->setExpanded(true);
    node("A1")->setExpanded(true);
    node(B)->setExpanded(true);
    rename(node("A1"), "A9");
    // Stops the test here if the rename did not work, since the next lines use the node.
    ASSERT_NE(node("A9"), nullptr);
    EXPECT_TRUE(node(A)->isExpanded());
    // The renamed node counts as the same one: it is still open under its new text and still
    // chosen.
    EXPECT_TRUE(node("A9")->isExpanded());
    EXPECT_TRUE(node(B)->isExpanded());
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").currentItem(), node("A9"));
    EXPECT_EQ(fileForest(), (Forest{{0, A}, {1, "A9"}, {2, "A1a"}, {0, B}, {1, "B1"}}));

    child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node("A9"));
    ui.answer(true);
    click(main(), "BitBtn6");
    EXPECT_TRUE(node(A)->isExpanded());
    EXPECT_TRUE(node(B)->isExpanded());
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").currentItem(), nullptr);
    // Deleting A9 takes its child A1a along, while the other branch keeps its nodes.
    EXPECT_EQ(fileForest(), (Forest{{0, A}, {0, B}, {1, "B1"}}));
    EXPECT_EQ(treeForest(), fileForest());
}

} // namespace

// The pop-up menu was opened on a node, then the tree was filled anew (a category added, a node
// deleted) before "Переименовать": the node it was opened on is gone, so nothing opens and nothing is
// renamed, and no freed node is reached.
TEST_F(CategoryTest, RenameAfterTheTreeWasRefilledActsOnNoFreedNode)
{
    startWith({{0, A}, {1, B}}, {goods(A, "x"), goods(B, "y")});
    const QByteArray base = readFile(goodsfile::FileName);
    // The order of the rounds matters: the first adds C, and the second needs that C to delete it.
    for (const char* refill : {"add", "delete"}) {
        SCOPED_TRACE(refill);
        child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(B));
        main().TreeView1Click();
        // The menu is opened on B before the tree is refilled. Afterwards a node with the text B
        // exists again, but it is a different item.
        main().setPopupNode(node(B));
        if (QByteArray(refill) == "add") {
            add("BitBtn1", QStringLiteral("C"));
        } else {
            child<QTreeWidget>(main(), "TreeView1").setCurrentItem(node(QStringLiteral("C")));
            ui.answer(true);
            click(main(), "BitBtn6");
        }
        // Taken after the refill, so that it holds the tree which the rename must leave alone.
        const Forest before = fileForest();
        // No dialog handler is set, since no dialog is expected to open.
        child<QAction>(main(), "N18").trigger();
        EXPECT_TRUE(ui.texts(FakeInteraction::Modal).filter(QStringLiteral("Перименовать")).isEmpty());
        EXPECT_EQ(fileForest(), before);
        EXPECT_EQ(treeForest(), before);
        // Neither adding nor deleting a category touches the goods, so Base.db equals its first
        // state in both rounds.
        EXPECT_EQ(readFile(goodsfile::FileName), base);
    }
}
