// The row a command acts on is the row the grid highlights, whatever the user did last.

#include "catalog/goods_list_model.h"
#include "common/grid_view.h"
#include "common/string_grid.h"
#include "reports/reorder_window.h"
#include "reports/sales_report_window.h"
#include "reports/stock_report_window.h"
#include "sales/receipt_window.h"
#include "support/app_test.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <functional>

namespace {

// Each category is named after the number of goods SetUp puts in it, one and six.
const QString One = QStringLiteral("Один");
const QString Six = QStringLiteral("Шесть");

// "Шесть" listed by name: Айран 4, Брынза 7, Йогурт 6, Кефир 3, Масло 5, Сыр 1; "Один": Батон 2.
class ActedRowTest : public AppTest
{
public:
    // What the steps of the cases use.
    using AppTest::chooseCategory;
    using AppTest::clickRow;
    using AppTest::main;
    using AppTest::state;
    using AppTest::ui;

    void SetUp() override
    {
        writeTree({{0, One}, {0, Six}});
        // All below their minimum stock, so that the reorder list shows them too.
        const auto item = [](const QString& category, const QString& name, const char* retail) {
            GoodsItem g = goods(category, name, "1", retail);
            g.MinStock = "5";
            return g;
        };
        // Codes follow the order of this list, from 1, while the grid sorts by name: Сыр has code
        // 1 but stands on row 6.
        writeGoods({item(Six, QStringLiteral("Сыр"), "50"), item(One, QStringLiteral("Батон"), "20"),
                    item(Six, QStringLiteral("Кефир"), "30"), item(Six, QStringLiteral("Айран"), "40"),
                    item(Six, QStringLiteral("Масло"), "60"), item(Six, QStringLiteral("Йогурт"), "70"),
                    item(Six, QStringLiteral("Брынза"), "80")});
        start();
        main().show();
    }

    // Rows count from 1 here and from 0 in the model, so gridRow 2 clicks model row 1, in column
    // 1.
    void clickGridRow(QTableView& grid, int gridRow)
    {
        const QModelIndex index = grid.model()->index(gridRow - 1, 1);
        ASSERT_TRUE(index.isValid());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }

    // The code cell of the one highlighted row; empty when none or several are highlighted.
    static QString highlightedCode(const QTableView& grid)
    {
        // Any number of rows but one gives a text such as "(0 rows highlighted)", which equals no
        // code and tells in the failure what was highlighted.
        const QModelIndexList rows = grid.selectionModel()->selectedRows();
        if (rows.size() != 1)
            return QStringLiteral("(%1 rows highlighted)").arg(rows.size());
        return grid.model()->index(rows.first().row(), 0).data().toString();
    }

    TForm6& receipt() const { return windows->form6(); }
};

struct RowCase
{
    const char* what;
    bool receipt; // the receipt's "Удалить" rather than the main window's "Продать" and "Удалить"
    // Takes the fixture as an argument because the table of cases is built before any fixture
    // exists.
    std::function<void(ActedRowTest&)> step;
    QString actedName; // the goods that the commands act on afterwards
};

// googletest finds this overload by the argument's type and prints the case's name in place of the
// struct's bytes.
void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.what;
}

class ActedRowCases : public ActedRowTest, public testing::WithParamInterface<RowCase>
{
};

// Every case starts on row 5 of "Шесть" (Масло, code 5) clicked, then takes one step.
TEST_P(ActedRowCases, TheCommandsActOnTheHighlightedRow)
{
    const RowCase& c = GetParam();
    chooseCategory(Six);
    clickRow(5);
    // The common starting point must hold first, or the result would say nothing about the step.
    ASSERT_EQ(main().selectedRowCodeText(), "5");

    c.step(*this);

    if (c.receipt) {
        const qint32 row = state->ReceiptRow;
        // ReceiptRow counts from 1. The bounds stop the test before the index below: row 0 would
        // become a huge size_t.
        ASSERT_GE(row, 1);
        ASSERT_LE(row, state->ReceiptLines());
        const ReceiptLine& acted = state->Receipt[size_t(row - 1)];
        EXPECT_EQ(highlightedCode(child<QTableView>(receipt(), "StringGrid1")), acted.Code);
        EXPECT_EQ(acted.Name, c.actedName);
    } else {
        // The grid's selection is compared with the code the window reports as selected, then the
        // name with the case; the first check alone would pass if both had moved together to a
        // wrong row.
        EXPECT_EQ(highlightedCode(child<QTableView>(main(), "StringGrid1")), main().selectedRowCodeText());
        EXPECT_EQ(goodsColumn(1).value(state->SelectedRow - 1), c.actedName);
        // The price line shows the goods acted on.
        const qint32 code = main().selectedRowCode();
        // The label holds price and currency, as in "60 грн"; the part before the first space, 60,
        // is compared with the item's price.
        EXPECT_EQ(child<QLabel>(main(), "Label2").text().section(u' ', 0, 0), state->item(code).RetailPrice);
    }
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ActedRowCases,
    testing::Values(
        RowCase{"AnotherCategory", false, [](ActedRowTest& f) { f.chooseCategory(One); },
                QStringLiteral("Батон")},
        RowCase{"TheSameCategoryAgain", false,
                [](ActedRowTest& f) {
                    // With no current item, choosing the category is a change again; a tree
                    // reports none when its current item is set once more. The list then starts at
                    // row 1, Айран, not at the former row 5.
                    child<QTreeWidget>(f.main(), "TreeView1").setCurrentItem(nullptr);
                    f.chooseCategory(Six);
                },
                QStringLiteral("Айран")},
        RowCase{
            "ALetterTypedInTheGrid", false,
            [](ActedRowTest& f) { type(child<QTableView>(f.main(), "StringGrid1"), QStringLiteral("К")); },
            QStringLiteral("Масло")},
        RowCase{"DigitsTypedInTheGrid", false,
                [](ActedRowTest& f) {
                    // Column 0 holds the codes. A key search for 7 from there would jump to
                    // Брынза, yet the row must stay on Масло.
                    child<QTableView>(f.main(), "StringGrid1")
                        .setCurrentIndex(gridModel<GoodsListModel>(f.main(), "StringGrid1").index(4, 0));
                    type(child<QTableView>(f.main(), "StringGrid1"), QStringLiteral("7"));
                },
                QStringLiteral("Масло")},
        RowCase{"ArrowDown", false,
                [](ActedRowTest& f) {
                    QTest::keyClick(&child<QTableView>(f.main(), "StringGrid1"), Qt::Key_Down);
                },
                QStringLiteral("Сыр")},
        RowCase{"Search", false,
                [](ActedRowTest& f) { type(child<QLineEdit>(f.main(), "Edit1"), QStringLiteral("Бр")); },
                QStringLiteral("Брынза")},
        RowCase{"DeletingTheLastRow", false,
                [](ActedRowTest& f) {
                    // Deleting Сыр on row 6 leaves five rows, so the choice falls back to the new
                    // last row, Масло. The answer is queued before the click because the question
                    // comes up during it.
                    f.clickRow(6);
                    f.ui.answer(true);
                    click(f.main(), "BitBtn9");
                },
                QStringLiteral("Масло")},
        RowCase{"TheStockReportsTree", false,
                [](ActedRowTest& f) {
                    // The handler is set before N6 is triggered, as the dialog runs inside
                    // trigger(). Choosing "Один" in the dialog's tree moves the main window too,
                    // to that category's single item, Батон.
                    f.ui.whileModal([&f](QDialog& d) {
                        auto* tree = &child<QTreeWidget>(d, "TreeView1");
                        tree->setCurrentItem(tree->findItems(One, Qt::MatchExactly).value(0));
                        d.close();
                    });
                    child<QAction>(f.main(), "N6").trigger();
                },
                QStringLiteral("Батон")},
        RowCase{"RemovingAReceiptLine", true,
                [](ActedRowTest& f) {
                    auto line = [](const char* code, const char* name) {
                        return ReceiptLine{code, QString::fromUtf8(name), "1", "1", "1"};
                    };
                    f.state->Receipt = {line("4", "Айран"), line("7", "Брынза"), line("6", "Йогурт")};
                    f.main().BitBtn7Click();
                    f.clickGridRow(child<QTableView>(f.receipt(), "StringGrid1"), 2);
                    f.ui.answer(true);
                    click(f.receipt(), "BitBtn3");
                },
                QStringLiteral("Йогурт")}),
    [](const testing::TestParamInfo<RowCase>& tested) { return std::string(tested.param.what); });

// A double-click on the header row opens the editing dialog for the row acted on, as below the rows.
TEST_F(ActedRowTest, ADoubleClickOnTheHeaderRowEditsTheChosenRow)
{
    chooseCategory(Six);
    clickRow(5);
    QHeaderView* header = child<QTableView>(main(), "StringGrid1").horizontalHeader();
    // Stays empty if no dialog opens, so the comparison after the double-click also proves that
    // one did.
    QString name;
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Редактирование"));
        name = child<QLineEdit>(d, "Edit1").text();
    });
    // Twenty pixels into section 1, clear of its left edge, where a double-click could mean
    // resizing the column.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 20, 5));
    EXPECT_EQ(name, QStringLiteral("Масло"));
    EXPECT_EQ(child<QLabel>(main(), "Label2").text(), QStringLiteral("60 грн"));
}

// Letters typed into any of the program's grids move no row.
TEST_F(ActedRowTest, TypingChoosesNoRowInAnyGrid)
{
    chooseCategory(Six);
    const auto typedIn = [this](QTableView& grid) {
        // Starts on the first row in column 1, the names. In the main grid that is Айран, so a key
        // search for К or С would move to Кефир or Сыр.
        grid.setCurrentIndex(grid.model()->index(0, 1));
        const QModelIndex before = grid.currentIndex();
        for (const QString& typed : {QStringLiteral("К"), QStringLiteral("С"), QStringLiteral("1")})
            type(grid, typed);
        EXPECT_EQ(grid.currentIndex(), before) << grid.window()->windowTitle().toStdString();
    };
    typedIn(child<QTableView>(main(), "StringGrid1"));
    // The second and third names begin with К and С, so that a key search would have somewhere to
    // go.
    state->Receipt = {
        {"4", "Айран", "1", "1", "1"}, {"3", "Кефир", "1", "1", "1"}, {"1", "Сыр", "1", "1", "1"}};
    main().BitBtn7Click();
    typedIn(child<QTableView>(receipt(), "StringGrid1"));
    receipt().close();
    ui.whileModal([&](QDialog& d) {
        typedIn(child<QTableView>(d, "StringGrid1"));
        d.close();
    });
    child<QAction>(main(), "N6").trigger();
    ui.whileModal([&](QDialog& d) {
        child<QWidget>(d, "RadioButton1").setProperty("checked", true);
        typedIn(child<QTableView>(d, "StringGrid1"));
        d.close();
    });
    child<QAction>(main(), "N19").trigger();
}

} // namespace
