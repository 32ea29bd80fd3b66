// Two programs over one server: what one till changes, the other's main window shows without a restart.

#include "common/string_grid.h"
#include "core/server/server_database_test.h"
#include "support/app_test.h"
#include "till/till_window.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <functional>

namespace {

// A till: its own data folder, its state over the server and its windows, as at start-up.
struct Till
{
    QTemporaryDir folder;
    FakeInteraction ui;
    FakeClock clock;
    AppState state;
    Context context{state, ui, clock, {}, {}};
    Windows windows{context};

    explicit Till(const QString& connection)
        : state(folder.path(), std::make_unique<ServerStorage>(connection))
    {
    }
    TForm1& main() const { return windows.mainWindow(); }
    QTreeWidget& tree() const { return child<QTreeWidget>(main(), "TreeView1"); }
    QStringList column(int column) const
    {
        QStringList out;
        const GridTextModel& model = gridModel<GridTextModel>(main(), "StringGrid1");
        for (int r = 1; r < model.gridRowCount(); ++r)
            out << model.cell(r, column);
        return out;
    }
    int currentRow() const { return child<QTableView>(main(), "StringGrid1").currentIndex().row(); }
};

// Runs the event loop until the condition holds: about a second is the aim, three are allowed.
bool within(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(3000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

QStringList treeTexts(const QTreeWidget& tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        texts << (*it)->text(0);
    return texts;
}

class ServerChangesWindowTest : public ServerDatabaseTest
{
};

TEST_F(ServerChangesWindowTest, OtherTillsGoodsListAndTreeShowTheChangeKeepingCategoryAndRow)
{
    {
        const auto seed = till();
        ASSERT_TRUE(seed->storage().saveTree({{0, "Овощи"}, {0, "Фрукты"}}));
        add(*seed, goods("Овощи", "Морковь", "5", "10"));
        add(*seed, goods("Овощи", "Лук", "10", "7"));
        add(*seed, goods("Овощи", "Свёкла", "4", "9"));
    }
    Till first(connection());
    Till second(connection());
    for (Till* t : {&first, &second}) {
        const auto found = t->tree().findItems("Овощи", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        t->tree().setCurrentItem(found.first());
    }
    ASSERT_EQ(second.column(1), (QStringList{"Лук", "Морковь", "Свёкла"}));
    child<QTableView>(second.main(), "StringGrid1")
        .setCurrentIndex(child<QTableView>(second.main(), "StringGrid1").model()->index(1, 1));
    second.state.Receipt.push_back({"1", "Морковь", "2", "10", "20"});
    const auto receipt = second.state.Receipt;

    // The first till renames an item and adds one; the second's list shows both.
    const GoodsItem read = first.state.GoodsTable[2];
    first.state.GoodsTable[2].Name = "Лук репчатый";
    first.state.storage().rewriteGoods(first.state, 2, read);
    add(first.state, goods("Овощи", "Чеснок", "3", "20"));
    const QStringList shown{"Лук репчатый", "Морковь", "Свёкла", "Чеснок"};
    EXPECT_TRUE(within([&] { return second.column(1) == shown; }))
        << second.column(1).join(", ").toStdString();
    EXPECT_EQ(second.state.GoodsTable[4], first.state.GoodsTable[4]);

    // A new category in the tree: the second till's tree shows it, its category and row stay.
    ASSERT_TRUE(first.state.storage().saveTree({{0, "Овощи"}, {1, "Корнеплоды"}, {0, "Фрукты"}}));
    const QStringList tree{"Овощи", "Корнеплоды", "Фрукты"};
    EXPECT_TRUE(within([&] { return treeTexts(second.tree()) == tree; }));
    ASSERT_TRUE(second.tree().currentItem());
    EXPECT_EQ(second.tree().currentItem()->text(0), "Овощи");
    EXPECT_EQ(second.state.CurrentCategory, "Овощи");
    EXPECT_EQ(second.column(1), shown);
    EXPECT_EQ(second.currentRow(), 1);
    EXPECT_EQ(second.state.Receipt, receipt);
    EXPECT_EQ(second.ui.shown().size(), 0u);

    // The till window open here, listing what was typed: a sale there shows in its list at once.
    TillWindow& till = second.windows.till();
    qint64 ticks = 0;
    till.setTicks([&ticks] { return ticks += 250; });
    child<QAction>(second.main(), "N21").trigger();
    type(child<QLineEdit>(till, "Edit1"), "Свё");
    const auto listed = [&] { return gridModel<StringGridModel>(till, "StringGrid2").rows(); };
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(listed()[0][2], "4");
    const GoodsItem beet = first.state.GoodsTable[3];
    first.state.GoodsTable[3].Qty = "1";
    first.state.storage().rewriteGoods(first.state, 3, beet);
    EXPECT_TRUE(within([&] { return listed().size() == 1 && listed()[0][2] == "1"; }));
    till.close();

    // The category shown deleted there, another kept: none is current here, not the one in its place.
    ASSERT_TRUE(first.state.storage().saveTree({{0, "Фрукты"}}));
    EXPECT_TRUE(within([&] { return treeTexts(second.tree()) == QStringList{"Фрукты"}; }));
    EXPECT_EQ(second.tree().currentItem(), nullptr);
    EXPECT_TRUE(second.state.noCurrentCategory);
    EXPECT_EQ(second.state.CurrentCategory, QString());
}

} // namespace
