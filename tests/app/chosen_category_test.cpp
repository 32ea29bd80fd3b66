// New goods go into the category the main tree shows as chosen, whichever window chose it.

#include "catalog/category_add_dialog.h"
#include "catalog/goods_entry_dialog.h"
#include "catalog/goods_fields.h"
#include "reports/reorder_window.h"
#include "support/app_test.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>

namespace {

// Drives the running program through its windows and checks that the node chosen in the main tree,
// the stored current category, the goods list and the category of newly entered goods agree. The
// fixture starts the program over two categories with one goods item each. Parameterised cases
// supply a step that runs against the fixture, and one shared body compares the outcome. Handlers
// for modal dialogs are handed to the fake interaction before the click that opens the dialog,
// since that click returns after the dialog has closed.
const QString Milk = QStringLiteral("Молоко");
const QString Bread = QStringLiteral("Хлеб");

// The using-declarations give these names public access, because the case steps are lambdas
// outside the class and reach them through a fixture reference.
class ChosenCategoryTest : public AppTest
{
public:
    using AppTest::goodsColumn;
    using AppTest::main;
    using AppTest::ui;
    using AppTest::windows;

    void SetUp() override
    {
        // Both files must exist before start(), which loads them.
        writeTree({{0, Milk}, {0, Bread}});
        writeGoods({goods(Milk, QStringLiteral("Кефир")), goods(Bread, QStringLiteral("Батон"))});
        start();
        main().show();
    }

    // Chooses a node in the tree of a report window while it is open.
    void chooseIn(QAction* menuItem, const QString& text)
    {
        ui.whileModal([text](QDialog& d) {
            auto* tree = &child<QTreeWidget>(d, "TreeView1");
            // Without MatchRecursive only top-level nodes would be searched. If nothing matches,
            // value(0) yields a null pointer and no node becomes current.
            tree->setCurrentItem(tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0));
            d.close();
        });
        menuItem->trigger();
    }

    void add(const char* mainButton, const QString& name)
    {
        ui.whileModal([name](QDialog& d) {
            type(child<QLineEdit>(d, "Edit1"), name);
            click(d, "BitBtn1");
        });
        click(main(), mainButton);
    }

    // Enters a goods item through "Новый товар" and returns the category it was filed under.
    QString enterGoods()
    {
        ui.whileModal([](QDialog& d) {
            // The category is left empty here, so the one returned below shows where the program
            // filed the item.
            GoodsItem item = goods(QString(), QStringLiteral("Новый"));
            typeGoods(d, item);
            click(d, "BitBtn1");
        });
        click(main(), "BitBtn4");
        // GoodsCount is one more than the number of goods, so the newest item sits at GoodsCount -
        // 1.
        return state->item(state->GoodsCount - 1).Category;
    }
};

// An empty reorderGroup skips the check of the reorder window.
struct ChoiceCase
{
    const char* what;
    std::function<void(ChosenCategoryTest&)> step;
    QString shown;             // the node chosen in the main tree afterwards
    QStringList listed;        // the main list's names afterwards
    QString reorderGroup = {}; // the reorder window's own category, where the step chose one
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.what;
}

class ChosenCategoryCases : public ChosenCategoryTest, public testing::WithParamInterface<ChoiceCase>
{
};

// Every case starts with "Хлеб" chosen in the main tree.
TEST_P(ChosenCategoryCases, TheMainTreeShowsTheCategoryNewGoodsGoInto)
{
    const ChoiceCase& c = GetParam();
    child<QTreeWidget>(main(), "TreeView1")
        .setCurrentItem(child<QTreeWidget>(main(), "TreeView1").findItems(Bread, Qt::MatchExactly).value(0));

    c.step(*this);

    QTreeWidgetItem* node = child<QTreeWidget>(main(), "TreeView1").currentItem();
    // Stops the test here, as the next line dereferences the node.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), c.shown);
    // Qt keeps the current item and the selection separately, so both are checked.
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").selectedItems(), QList<QTreeWidgetItem*>{node});
    EXPECT_EQ(state->CurrentCategory, c.shown);
    EXPECT_EQ(goodsColumn(1), c.listed);
    if (!c.reorderGroup.isEmpty()) {
        EXPECT_EQ(windows->reorder().group(), c.reorderGroup);
    }

    // Entering goods adds a row to the list, so this has to follow the comparison with c.listed.
    EXPECT_EQ(enterGoods(), c.shown);
    EXPECT_TRUE(goodsColumn(1).contains(QStringLiteral("Новый")));
    EXPECT_TRUE(ui.errors().isEmpty());
}

// A list without goods still has one row with an empty name, hence {QString()} after "Сыры" is
// added. ReorderTree expects Milk in its own window while the main tree stays on Bread.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChosenCategoryCases,
    testing::Values(
        ChoiceCase{"StockReportTree",
                   [](ChosenCategoryTest& f) { f.chooseIn(&child<QAction>(f.main(), "N6"), Milk); },
                   Milk,
                   {QStringLiteral("Кефир")}},
        ChoiceCase{"ReorderTree",
                   [](ChosenCategoryTest& f) { f.chooseIn(&child<QAction>(f.main(), "N19"), Milk); },
                   Bread,
                   {QStringLiteral("Батон")},
                   Milk},
        ChoiceCase{"AddCategory",
                   [](ChosenCategoryTest& f) { f.add("BitBtn1", QStringLiteral("Сыры")); },
                   QStringLiteral("Сыры"),
                   {QString()}},
        ChoiceCase{"AddSubcategory",
                   [](ChosenCategoryTest& f) { f.add("BitBtn2", QStringLiteral("Батоны")); },
                   Bread,
                   {QStringLiteral("Батон")}}),
    [](const testing::TestParamInfo<ChoiceCase>& tested) { return std::string(tested.param.what); });

TEST_F(ChosenCategoryTest, AfterTheShownCategoryIsDeletedNewGoodsWaitForAChoice)
{
    child<QTreeWidget>(main(), "TreeView1")
        .setCurrentItem(child<QTreeWidget>(main(), "TreeView1").findItems(Bread, Qt::MatchExactly).value(0));
    // The answer must be in place before the click, which asks its question while it runs.
    ui.answer(true);
    click(main(), "BitBtn6");
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").currentItem(), nullptr);
    EXPECT_EQ(goodsColumn(1), QStringList{QString()});
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QString());

    // No dialog opens: the fake would fail the test on a modal window nobody expected.
    const qint32 count = state->GoodsCount;
    // Drops earlier messages, so the check below sees only what this click shows.
    ui.clearShown();
    click(main(), "BitBtn4");
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Выберите категорию для нового товара")});
    EXPECT_EQ(state->GoodsCount, count);

    child<QTreeWidget>(main(), "TreeView1")
        .setCurrentItem(child<QTreeWidget>(main(), "TreeView1").findItems(Milk, Qt::MatchExactly).value(0));
    EXPECT_EQ(enterGoods(), Milk);
}

} // namespace
