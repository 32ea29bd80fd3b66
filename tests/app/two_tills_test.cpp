// Two tills, each the whole program over a data folder of its own, whose settings name one shop
// server: what one sells, adds or renames, the other shows, at once or after a restart.

#include "common/string_grid.h"
#include "core/server/scratch_database.h"
#include "sales/receipt_window.h"
#include "support/app_test.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>

namespace {

const QString Milk = QStringLiteral("Молоко");
const QString Kefir = QStringLiteral("Кефир");
const QString Cheese = QStringLiteral("Сыр");
const QString Curd = QStringLiteral("Творог");

// One till: its folder, its boxes and the program over them.
struct Till
{
    QTemporaryDir dir;
    FakeInteraction ui;
    std::unique_ptr<Program> program;

    TForm1& main() const { return program->windows().form1(); }
    AppState& state() const { return program->state(); }

    void chooseCategory(const QString& text) const
    {
        QTreeWidget& tree = child<QTreeWidget>(main(), "TreeView1");
        const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << "no category " << text.toStdString();
        tree.setCurrentItem(found.first());
    }
    void addCategory(const QString& name)
    {
        ui.whileModal([name](QDialog& d) {
            type(child<QLineEdit>(d, "Edit1"), name);
            click(d, "BitBtn1");
        });
        click(main(), "BitBtn1");
    }
    void enterGoods(const GoodsItem& item)
    {
        ui.whileModal([item](QDialog& d) {
            typeGoods(d, item);
            click(d, "BitBtn1");
        });
        click(main(), "BitBtn4");
    }
    // The grid row of a name in the list shown.
    int rowOf(const QString& name) const
    {
        const auto& model = gridModel<GridTextModel>(main(), "StringGrid1");
        for (int r = 1; r < model.gridRowCount(); ++r)
            if (model.cell(r, 1) == name)
                return r;
        ADD_FAILURE() << "no row of " << name.toStdString();
        return 1;
    }
    // "Продать" on an item's row, the quantity, then what the test does in the receipt.
    void sell(const QString& name, const QString& qty, const std::function<void(TForm6&)>& inReceipt)
    {
        QTableView& grid = child<QTableView>(main(), "StringGrid1");
        const QModelIndex index = grid.model()->index(rowOf(name) - 1, 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
        ui.whileModal([qty](QDialog& d) {
            child<QLineEdit>(d, "Edit1").clear();
            type(child<QLineEdit>(d, "Edit1"), qty);
            click(d, "BitBtn1");
        });
        ui.whileModal([inReceipt](QDialog& d) { inReceipt(static_cast<TForm6&>(d)); });
        click(main(), "BitBtn3");
    }
    // "Переименовать" in the tree's menu on a category.
    void renameCategory(const QString& from, const QString& to)
    {
        chooseCategory(from);
        main().TreeView1Click();
        main().setPopupNode(child<QTreeWidget>(main(), "TreeView1").currentItem());
        ui.whileModal([to](QDialog& d) {
            auto& edit = child<QLineEdit>(d, "Edit1");
            edit.selectAll();
            type(edit, to);
            click(d, "BitBtn1");
        });
        child<QAction>(main(), "N18").trigger();
    }
    QStringList tree() const
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(&child<QTreeWidget>(main(), "TreeView1")); *it; ++it)
            texts << (*it)->text(0);
        return texts;
    }
    QString currentCategory() const
    {
        const QTreeWidgetItem* node = child<QTreeWidget>(main(), "TreeView1").currentItem();
        return node ? node->text(0) : QString();
    }
    // Each row of the list shown: code, name, stock.
    QStringList listed() const
    {
        QStringList rows;
        const auto& model = gridModel<GridTextModel>(main(), "StringGrid1");
        for (int r = 1; r < model.gridRowCount(); ++r)
            rows << model.cell(r, 0) + u' ' + model.cell(r, 1) + u' ' + model.cell(r, 2);
        return rows;
    }
};

class TwoTillsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!serverGiven())
            GTEST_SKIP() << "no server: PGHOST, PGPORT, PGUSER and PGPASSWORD are not set";
        database = std::make_unique<ScratchDatabase>();
        for (Till* till : {&a, &b}) {
            QFile settings(till->dir.filePath(QStringLiteral("settings.ini")));
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("[Server]\r\nconnection=" + database->connection().toUtf8() + "\r\n");
        }
    }
    void TearDown() override
    {
        for (Till* till : {&a, &b}) {
            till->program.reset();
            till->ui.verifyAllUsed();
        }
    }

    void start(Till& till)
    {
        till.program.reset();
        till.program = Program::start(till.dir.path(), till.ui, clock, QString(), QUrl());
        ASSERT_TRUE(till.program);
        till.main().show();
        till.chooseCategory(Milk);
    }

    // Runs the event loop until the other till shows what is awaited. Notifications come in well
    // under a second; the deadline is only there so that a lost one fails rather than hangs.
    bool shows(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        longestWait = std::max(longestWait, waited.elapsed());
        return done();
    }
    void saveScreenshots() const
    {
        const QString shots = qEnvironmentVariable("SKLADIX_SCREENSHOTS");
        if (shots.isEmpty())
            return;
        a.main().grab().save(shots + QStringLiteral("/till-a.png"));
        b.main().grab().save(shots + QStringLiteral("/till-b.png"));
    }

    FakeClock clock;
    std::unique_ptr<ScratchDatabase> database;
    qint64 longestWait = 0;
    Till a, b;
};

} // namespace

TEST_F(TwoTillsTest, OneSellsWhileTheOtherAddsGoodsAndEachSeesTheOthersAfterARestart)
{
    a.program = Program::start(a.dir.path(), a.ui, clock, QString(), QUrl());
    ASSERT_TRUE(a.program);
    a.addCategory(Milk);
    a.chooseCategory(Milk);
    a.enterGoods(goods(Milk, Kefir, "10", "12,5", "11", "9"));
    // An empty shop on the server is no fault, unlike a folder without its goods file.
    EXPECT_TRUE((a.ui.messages() + a.ui.errors()).isEmpty()) << a.ui.messages().join(u'|').toStdString();

    // The second till starts over the same shop.
    start(b);
    EXPECT_EQ(b.listed(), QStringList{QStringLiteral("1 Кефир 10")});

    // Both add goods from what they read: each takes the next free code.
    a.enterGoods(goods(Milk, Cheese, "5", "80", "75", "60"));
    b.enterGoods(goods(Milk, Curd, "4", "30", "28", "25"));
    EXPECT_EQ(a.state().GoodsTable[2].Name, Cheese);
    EXPECT_EQ(b.state().GoodsTable[3].Name, Curd);
    EXPECT_EQ(b.state().GoodsTable[2].Name, Cheese) << "the goods added elsewhere come in before the new";

    // Both sell kefir from the stock of 10 they showed: the second sale is not made over the first.
    a.sell(Kefir, "2", [](TForm6& receipt) { click(receipt, "BitBtn1"); });
    EXPECT_TRUE(a.ui.errors().isEmpty()) << a.ui.errors().join(u'|').toStdString();
    b.sell(Kefir, "3", [this](TForm6& receipt) {
        click(receipt, "BitBtn1");
        ASSERT_EQ(b.ui.errors().size(), 1);
        EXPECT_TRUE(b.ui.errors()[0].contains(QStringLiteral("остаток товара «Кефир» изменён на другой кассе "
                                                             "(теперь 8)")))
            << b.ui.errors()[0].toStdString();
        // The list shows the stock now, and the receipt sells over it.
        EXPECT_TRUE(b.listed().contains(QStringLiteral("1 Кефир 8"))) << b.listed().join(u'|').toStdString();
        click(receipt, "BitBtn1");
    });
    EXPECT_EQ(b.ui.errors().size(), 1);

    // After a restart each till shows the whole shop: both sales, all three goods.
    const QStringList shop{QStringLiteral("1 Кефир 5"), QStringLiteral("2 Сыр 5"),
                           QStringLiteral("3 Творог 4")};
    start(a);
    start(b);
    EXPECT_EQ(a.listed(), shop);
    EXPECT_EQ(b.listed(), shop);
    TestSql sql(database->name());
    EXPECT_EQ(sql.value(QStringLiteral("SELECT string_agg(name || ' ' || qty, ', ' ORDER BY position) "
                                       "FROM skladix_journal"))
                  .toString(),
              QStringLiteral("Кефир 2, Кефир 3"));
    EXPECT_EQ(sql.value(QStringLiteral("SELECT string_agg(code::text, ',' ORDER BY code) FROM skladix_goods"))
                  .toString(),
              QStringLiteral("1,2,3"));

    // The tills' folders hold their settings and locks only: no data file was made or written there.
    for (const Till* till : {&a, &b})
        EXPECT_EQ(QDir(till->dir.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("Skladix.lock"), QStringLiteral("settings.ini")}));
}

TEST_F(TwoTillsTest, EachSeesWhatTheOtherSellsAddsAndRenamesWithoutARestart)
{
    a.program = Program::start(a.dir.path(), a.ui, clock, QString(), QUrl());
    ASSERT_TRUE(a.program);
    a.main().show();
    a.addCategory(Milk);
    a.chooseCategory(Milk);
    a.enterGoods(goods(Milk, Kefir, "10", "12,5", "11", "9"));
    start(b);

    // A sale at one till: the other's list shows the stock left.
    a.sell(Kefir, "2", [](TForm6& receipt) { click(receipt, "BitBtn1"); });
    EXPECT_TRUE(shows([&] { return b.listed() == QStringList{QStringLiteral("1 Кефир 8")}; }))
        << b.listed().join(u'|').toStdString();

    // New goods at the other till, and a sale there over the stock it was shown.
    b.enterGoods(goods(Milk, Cheese, "5", "80", "75", "60"));
    EXPECT_TRUE(shows([&] { return a.listed().contains(QStringLiteral("2 Сыр 5")); }))
        << a.listed().join(u'|').toStdString();
    b.sell(Kefir, "3", [](TForm6& receipt) { click(receipt, "BitBtn1"); });
    const QStringList sold{QStringLiteral("1 Кефир 5"), QStringLiteral("2 Сыр 5")};
    EXPECT_TRUE(shows([&] { return a.listed() == sold; })) << a.listed().join(u'|').toStdString();

    // A category renamed at one till: the other's tree and list follow it, the category still chosen.
    const QString dairy = QStringLiteral("Молочные продукты");
    a.renameCategory(Milk, dairy);
    EXPECT_TRUE(shows([&] { return b.tree() == QStringList{dairy}; })) << b.tree().join(u'|').toStdString();
    EXPECT_EQ(b.currentCategory(), dairy);
    EXPECT_EQ(b.state().CurrentCategory, dairy);
    EXPECT_EQ(b.listed(), sold);
    EXPECT_EQ(b.state().GoodsTable[1].Category, dairy);

    // Both keep selling in it: no sale lost, none told of a conflict.
    b.sell(Cheese, "1", [](TForm6& receipt) { click(receipt, "BitBtn1"); });
    const QStringList after{QStringLiteral("1 Кефир 5"), QStringLiteral("2 Сыр 4")};
    EXPECT_TRUE(shows([&] { return a.listed() == after; })) << a.listed().join(u'|').toStdString();
    for (const Till* till : {&a, &b})
        EXPECT_TRUE(till->ui.errors().isEmpty()) << till->ui.errors().join(u'|').toStdString();
    TestSql sql(database->name());
    EXPECT_EQ(sql.value(QStringLiteral("SELECT string_agg(name || ' ' || qty, ', ' ORDER BY position) "
                                       "FROM skladix_journal"))
                  .toString(),
              QStringLiteral("Кефир 2, Кефир 3, Сыр 1"));

    // A new price there: the price line here, which shows that goods, shows it.
    const QLabel& price = child<QLabel>(b.main(), "Label2");
    EXPECT_EQ(price.text(), QStringLiteral("80 грн."));
    const GoodsItem read = a.state().GoodsTable[2];
    a.state().GoodsTable[2].RetailPrice = QStringLiteral("85");
    a.state().storage().rewriteGoods(a.state(), 2, read);
    EXPECT_TRUE(shows([&] { return price.text() == QStringLiteral("85 грн."); }))
        << price.text().toStdString();
    RecordProperty("longest_wait_ms", int(longestWait));
    saveScreenshots();
}
