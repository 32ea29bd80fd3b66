/*
 * Starts the whole program over a data folder and checks what the first screen shows and what
 * state was loaded. A test that needs data writes the category, goods, settings or
 * interrupted-sale files first, because start() is what reads them. Afterwards the checks go
 * through the widgets, the shared state and the messages that ui recorded in place of real boxes.
 */
#include "catalog/goods_list_model.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {
using StartupTest = AppTest;
}

TEST_F(StartupTest, FirstStartInAnEmptyFolder)
{
    start();
    // The list is compared whole, so a second message would fail here too. The load error does not
    // stop the start: the window below is still built.
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Ошибка при загрузке базы")});
    TForm1& w = main();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Skladix"));
    EXPECT_EQ(child<QTreeWidget>(w, "TreeView1").topLevelItemCount(), 0);
    // With no goods the grid keeps its header and one blank row, hence 2 rows and a single empty
    // text in column 0.
    EXPECT_EQ(gridModel<GoodsListModel>(w, "StringGrid1").gridRowCount(), 2);
    EXPECT_EQ(goodsColumn(0), QStringList{QString()});
    EXPECT_EQ(child<QLabel>(w, "Label2").text(), QString());
    EXPECT_EQ(child<QComboBox>(w, "ComboBox1").currentText(), QStringLiteral("Розница"));
    for (QPushButton* b : {&child<QPushButton>(w, "BitBtn4"), &child<QPushButton>(w, "BitBtn5"),
                           &child<QPushButton>(w, "BitBtn3"), &child<QPushButton>(w, "BitBtn9")})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(child<QPushButton>(w, "BitBtn7").isHidden());
    // GoodsCount is one more than the number of goods, as items are numbered from 1: 1 here, 3 for
    // two goods.
    EXPECT_EQ(state->GoodsCount, 1);
    EXPECT_EQ(state->Currency, QStringLiteral("грн."));
    EXPECT_EQ(state->SaleRows.count(), 1);
}

TEST_F(StartupTest, TheMainWindowHasAFixedSizeAndNoMaximiseButton)
{
    start();
    main().show();
    EXPECT_EQ(main().minimumSize(), main().maximumSize());
    EXPECT_EQ(main().centralWidget()->size(), QSize(870, 582));
    EXPECT_FALSE(main().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(main().windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(StartupTest, ClockTextsAreSetFromTheStart)
{
    start();
    ui.clearShown();
    EXPECT_EQ(main().timeText(), QStringLiteral("09:05:07"));
    EXPECT_EQ(main().dateText(), QStringLiteral("21.12.2024"));
    clock.set(QDateTime(QDate(2009, 3, 1), QTime(23, 59, 58)));
    // Moving the clock changes no text by itself; the tick is called directly, so the test need
    // not wait for a real timer.
    main().Timer1Timer();
    EXPECT_EQ(main().timeText(), QStringLiteral("23:59:58"));
    EXPECT_EQ(main().dateText(), QStringLiteral("01.03.2009"));
}

TEST_F(StartupTest, ReadsTreeGoodsAndCurrency)
{
    // The number is the depth in the tree: Кефир at 1 becomes a child of Молоко at 0, which leaves
    // one top-level item.
    writeTree({{0, QStringLiteral("Молоко")}, {1, QStringLiteral("Кефир")}});
    writeGoods({goods(QString(), QStringLiteral("без категории")), goods(QStringLiteral("Молоко"), "a")});
    writeFile("settings.ini", "[Main]\r\ncurrency=$\r\n");
    start();
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_TRUE(child<QPushButton>(main(), "BitBtn4").isEnabled());
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").topLevelItemCount(), 1);
    EXPECT_EQ(child<QTreeWidget>(main(), "TreeView1").topLevelItem(0)->child(0)->text(0),
              QStringLiteral("Кефир"));
    EXPECT_EQ(state->GoodsCount, 3);
    EXPECT_EQ(state->Currency, QStringLiteral("$"));
    // The empty current category lists the goods without a category.
    EXPECT_EQ(goodsColumn(1), QStringList{QStringLiteral("без категории")});
}

TEST_F(StartupTest, MenusAndTheMailLink)
{
    start();
    ui.clearShown();
    QStringList disabled;
    for (QAction* a : main().findChildren<QAction*>()) {
        if (!a->isEnabled())
            disabled << a->text();
    }
    // Actions are found in the order of the object tree, so sorting keeps the check independent of
    // the menu layout.
    disabled.sort();
    EXPECT_EQ(disabled, (QStringList{QStringLiteral("Отчет по зарплате"), QStringLiteral("Рейтинг товаров"),
                                     QStringLiteral("Справка"), QStringLiteral("Чеки")}));
    main().Label1Click();
    EXPECT_EQ(ui.texts(FakeInteraction::OpenUrl),
              QStringList{QStringLiteral("mailto:support@skladix.example")});
}

TEST_F(StartupTest, ExitClosesTheMainWindow)
{
    start();
    // Both windows have to be shown first, otherwise the isVisible checks at the end would pass
    // without anything being closed.
    main().show();
    // A window left open beside the main window closes with it.
    auto* beside = main().findChild<QDialog*>(QStringLiteral("Form6"));
    ASSERT_NE(beside, nullptr);
    beside->show();
    child<QAction>(main(), "N4").trigger();
    EXPECT_FALSE(main().isVisible());
    EXPECT_FALSE(beside->isVisible());
}

// A sale killed between the stock and the journal: the start takes the line back before the goods
// are read, so the list shows the stock the journal agrees with.
TEST_F(StartupTest, ALineCutOffByAKillIsTakenBackBeforeTheGoodsAreRead)
{
    writeTree({{0, QStringLiteral("Молоко")}});
    writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "8")});
    // The goods file already holds the lowered stock 8, while the intent carries both 10 and 8. No
    // Sale.db exists, so the sale never reached the journal and the stock has to return to 10.
    writeFile("Sale.intent", "SKLXSALE 1\n1\n10\n8\n-1\n2\nend\n");
    writeFile("List.db.skladix-new", "half");
    start();
    EXPECT_TRUE(ui.messages().isEmpty());
    // No category is current after a start, so the list would not show this item until its
    // category is chosen.
    chooseCategory(QStringLiteral("Молоко"));
    EXPECT_EQ(goodsColumn(2), QStringList{"10"});
    EXPECT_FALSE(QFile::exists(path("Sale.intent")));
    EXPECT_FALSE(QFile::exists(path("Sale.db")));
    EXPECT_FALSE(QFile::exists(path("List.db.skladix-new")));
}

TEST_F(StartupTest, ADamagedSaleIntentIsShownBeforeTheMainWindow)
{
    writeTree({{0, QStringLiteral("Молоко")}});
    writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "8")});
    // The text breaks off after its second line, without the stock figures and the closing "end"
    // of a complete intent.
    writeFile("Sale.intent", "SKLXSALE 1\n1\n");
    start();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral(
                                 "Не удалось завершить прерванную продажу: файл Sale.intent повреждён")});
    // Unlike an intent that was carried out, a damaged one stays on disk.
    EXPECT_TRUE(QFile::exists(path("Sale.intent")));
}
