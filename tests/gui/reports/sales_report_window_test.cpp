/*
 * Tests the sales report window against a small journal written to disk: building by dates or by
 * category, striking a sale out, and closing and reopening. A build fills the grid from a copy of
 * the journal held in the shared state, and each listed row carries the position of its record
 * there. Striking out takes the row last chosen, asks for confirmation, marks the record in the
 * file and builds again. Tests therefore compare three things: the grid, the copy and the bytes on
 * disk. Answers for the fake interaction are set before the click that asks for them, and a click
 * on rows needs a build first.
 */
#include "common/grid_view.h"
#include "reports/sales_report_build.h"
#include "reports/sales_report_model.h"
#include "reports/sales_report_window.h"
#include "store/sales_journal.h"
#include "support/app_test.h"
#include "support/qt_print.h"

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

const QString Empty = QStringLiteral("Данное поле пустое!");
const QString StartAfterEndMessage =
    QStringLiteral("Дата начала отчета не может быть познее даты конца построение отчета!");
const QString NoJournalMessage = QStringLiteral(
    "Ошибка при построении отчета. Файл отчета не обнаружен. Возможно, Вы еще ничего не продали");
const QString Question = QStringLiteral("Вы действительно хотите удалить данную запись?");

SaleRecord sale(const QString& date, const QString& name, const QString& category = QStringLiteral("Молоко"))
{
    // Every sale has the same figures, so the totals follow from the number of rows: each adds 150
    // to Label6 and 50 to Label3.
    return {date,
            category,
            name,
            QStringLiteral("1"),
            QStringLiteral("150"),
            QStringLiteral("150"),
            QStringLiteral("3"),
            QStringLiteral("100")};
}

class SalesReportWindowTest : public AppTest
{
protected:
    void SetUp() override
    {
        // "Сыры" is on level 1, below "Молоко", which gives the tree two top-level nodes. "Бри" is
        // sold in that lower category.
        writeTree({{0, QStringLiteral("Молоко")}, {1, QStringLiteral("Сыры")}, {0, QStringLiteral("Хлеб")}});
        // Positions 0 to 4; position 1 lies outside the clock's day.
        for (const SaleRecord& s :
             {sale("21.12.2024", "Айран"), sale("20.12.2024", "Вчера"), sale("21.12.2024", "Бри", "Сыры"),
              sale("21.12.2024", "Кефир"), sale("21.12.2024", "Батон", "Хлеб")})
            salesjournal::AppendSale(dir.path(), s);
        writeGoods({});
        start();
    }

    TForm8& report() const { return windows->form8(); }
    QStringList names() const
    {
        QStringList out;
        // Row 0 is the heading and rowCount() leaves it out, hence the <=. An empty report still
        // has one blank row and gives a list with one empty string, not an empty list.
        for (int r = 1; r <= gridModel<SalesReportModel>(report(), "StringGrid1").rowCount(); ++r)
            out << gridModel<SalesReportModel>(report(), "StringGrid1").cell(r, 3);
        return out;
    }
    // Opens the report as the menu does and builds it for the clock's day.
    void buildToday()
    {
        // Sets both date pickers to the clock's day, which the click on the build button then
        // uses.
        report().prepareOpening();
        click(report(), "BitBtn1");
    }
    QString storedDate(int position) const
    {
        // Read from the disk each time and not from the copy in the state, so it shows what was
        // really written. Records have a fixed size, so position 3 starts at 3 * RecordSize.
        const QByteArray bytes = readFile(salesjournal::FileName);
        return salesjournal::decodeRecord(bytes.constData() + position * salesjournal::RecordSize).SaleDate;
    }
    // Marks a range as the user does: a click on its first row, a Shift+click on its last.
    void selectRows(int firstGridRow, int lastGridRow) const
    {
        QTableView* grid = &child<QTableView>(report(), "StringGrid1");
        const auto* model = &gridModel<SalesReportModel>(report(), "StringGrid1");
        // Grid rows count from 1 and model rows from 0. With the same first and last row the
        // second click lands on the row already chosen, which leaves that one row selected.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(model->index(firstGridRow - 1, 1)).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          grid->visualRect(model->index(lastGridRow - 1, 1)).center());
    }
};

} // namespace

TEST_F(SalesReportWindowTest, CreatedEmptyWithTheTenHeaders)
{
    EXPECT_EQ(report().windowTitle(), QStringLiteral("Отчет. Продажа"));
    EXPECT_EQ(gridModel<SalesReportModel>(report(), "StringGrid1").rowCount(), 1);
    // The blank row belongs to no record, so it has no position and cannot be struck out.
    EXPECT_FALSE(gridModel<SalesReportModel>(report(), "StringGrid1").position(1));
    QStringList headers;
    for (int c = 0; c < 10; ++c)
        headers << gridModel<SalesReportModel>(report(), "StringGrid1").cell(0, c);
    EXPECT_EQ(headers, salesreport::headers());
    EXPECT_EQ(child<QLabel>(report(), "Label3").text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(report(), "Label6").text(), QStringLiteral("0"));
    EXPECT_TRUE(child<QRadioButton>(report(), "RadioButton1").isChecked());
    EXPECT_FALSE(child<QTreeWidget>(report(), "TreeView1").isEnabled());
    EXPECT_EQ(state->ReportRow, 1);
    EXPECT_EQ(child<QDateEdit>(report(), "DateTimePicker1").displayFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(child<QDateEdit>(report(), "DateTimePicker1").calendarPopup());
}

TEST_F(SalesReportWindowTest, OpeningFromTheMenuKeepsTheLastBuildWithThePickersOnToday)
{
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(&d, &report());
        EXPECT_EQ(child<QDateEdit>(report(), "DateTimePicker1").date(), QDate(2024, 12, 21));
        EXPECT_EQ(child<QDateEdit>(report(), "DateTimePicker2").date(), QDate(2024, 12, 21));
        // Two top-level nodes, because "Сыры" hangs below the first.
        EXPECT_EQ(child<QTreeWidget>(report(), "TreeView1").topLevelItemCount(), 2);
        // Nothing is built by opening.
        EXPECT_EQ(names(), QStringList{QString()});
        click(d, "BitBtn1");
        // "Вчера" is missing as its date lies outside the period. The four rows left give 4 * 50 =
        // 200 and 4 * 150 = 600.
        EXPECT_EQ(names(), (QStringList{"Айран", "Бри", "Кефир", "Батон"}));
        EXPECT_EQ(child<QLabel>(report(), "Label3").text(), QStringLiteral("200 грн."));
        EXPECT_EQ(child<QLabel>(report(), "Label6").text(), QStringLiteral("600 грн."));
        // Moves the picker away from today so that the second opening has something to set back.
        child<QDateEdit>(report(), "DateTimePicker1").setDate(QDate(2024, 12, 1));
    });
    child<QAction>(main(), "N5").trigger();
    EXPECT_EQ(ui.shown().size(), 1u);

    // Journal, tree and clock all change between the openings. The second one must take over the
    // new tree and the new day but keep the old rows until the build button is clicked.
    salesjournal::AppendSale(dir.path(), sale("22.12.2024", "Новый"));
    writeTree({{0, QStringLiteral("Другое")}});
    clock.set(QDateTime(QDate(2024, 12, 22), QTime(8, 0)));
    ui.whileModal([&](QDialog&) {
        EXPECT_EQ(child<QDateEdit>(report(), "DateTimePicker1").date(), QDate(2024, 12, 22));
        EXPECT_EQ(child<QDateEdit>(report(), "DateTimePicker2").date(), QDate(2024, 12, 22));
        ASSERT_EQ(child<QTreeWidget>(report(), "TreeView1").topLevelItemCount(), 1);
        EXPECT_EQ(child<QTreeWidget>(report(), "TreeView1").topLevelItem(0)->text(0),
                  QStringLiteral("Другое"));
        EXPECT_EQ(names(), (QStringList{"Айран", "Бри", "Кефир", "Батон"}));
        click(report(), "BitBtn1");
        EXPECT_EQ(names(), QStringList{"Новый"});
    });
    child<QAction>(main(), "N5").trigger();
}

TEST_F(SalesReportWindowTest, MessagesOfTheBuildAreShown)
{
    report().prepareOpening();
    // The end date stays on the 21st, so the period starts after it ends.
    child<QDateEdit>(report(), "DateTimePicker1").setDate(QDate(2024, 12, 22));
    click(report(), "BitBtn1");
    EXPECT_EQ(ui.messages(), QStringList{StartAfterEndMessage});
    EXPECT_EQ(names(), QStringList{QString()});
    // A build that failed still writes the totals, now with the currency, where the new window had
    // a bare "0".
    EXPECT_EQ(child<QLabel>(report(), "Label3").text(), QStringLiteral("0 грн."));

    ui.clearShown();
    // The dates are still the wrong way round, so this build reports both faults, the dates first.
    // The message of the first build was cleared before.
    QFile::remove(path(salesjournal::FileName));
    click(report(), "BitBtn1");
    EXPECT_EQ(ui.messages(), (QStringList{StartAfterEndMessage, NoJournalMessage}));
    EXPECT_EQ(child<QLabel>(report(), "Label6").text(), QStringLiteral("0 грн."));
}

TEST_F(SalesReportWindowTest, ChoosingANodeBuildsForItsCategoryOnly)
{
    report().prepareOpening();
    child<QRadioButton>(report(), "RadioButton2").click();
    EXPECT_TRUE(child<QTreeWidget>(report(), "TreeView1").isEnabled());
    // Clicking the radio button only enables the tree; no rows may appear before a node is chosen.
    EXPECT_TRUE(names().isEmpty() || names() == QStringList{QString()});
    // Choosing the node builds at once, without the build button. "Бри" does not appear, since its
    // category "Сыры" is below the node and is not counted in with it.
    child<QTreeWidget>(report(), "TreeView1")
        .setCurrentItem(child<QTreeWidget>(report(), "TreeView1").topLevelItem(0));
    EXPECT_EQ(state->ReportGroup, QStringLiteral("Молоко"));
    EXPECT_EQ(names(), (QStringList{"Айран", "Кефир"}));

    // The group stays chosen across openings; the radio buttons do not rebuild.
    report().prepareOpening();
    EXPECT_EQ(state->ReportGroup, QStringLiteral("Молоко"));
    child<QRadioButton>(report(), "RadioButton1").click();
    EXPECT_FALSE(child<QTreeWidget>(report(), "TreeView1").isEnabled());
    // Still the rows of "Молоко" although all groups are selected now; the click on the build
    // button brings in the other two.
    EXPECT_EQ(names(), (QStringList{"Айран", "Кефир"}));
    click(report(), "BitBtn1");
    EXPECT_EQ(names().size(), 4);
}

TEST_F(SalesReportWindowTest, StrikeOutOnAnEmptyRowWritesNothing)
{
    const QByteArray before = readFile(salesjournal::FileName);
    click(report(), "BitBtn2"); // before any build: one empty row
    EXPECT_EQ(ui.messages(), QStringList{Empty});
    // The refusal comes before the question, so the user is not asked to confirm a deletion that
    // cannot happen.
    EXPECT_TRUE(ui.texts(FakeInteraction::Confirm).isEmpty());
    EXPECT_EQ(readFile(salesjournal::FileName), before);
}

TEST_F(SalesReportWindowTest, WithoutAClickStrikeOutActsOnTheFirstRowAndRebuilds)
{
    buildToday();
    ui.answer(true);
    click(report(), "BitBtn2");
    EXPECT_EQ(ui.texts(FakeInteraction::Confirm), QStringList{Question});
    // The mark is an underscore put before the date. The field keeps ten characters, so
    // "_21.12.2024" loses its last digit.
    EXPECT_EQ(storedDate(0), QStringLiteral("_21.12.202"));
    // The file keeps its five records of 97 bytes: a struck sale is marked in place and not
    // removed, so the positions of the others stay valid.
    EXPECT_EQ(readFile(salesjournal::FileName).size(), 5 * 97);
    EXPECT_EQ(names(), (QStringList{"Бри", "Кефир", "Батон"}));
    // The rebuild found the mark at the same position, and the other records unchanged.
    EXPECT_EQ(salesjournal::decodeRecord(state->SaleRows.records.constData()).SaleDate,
              QStringLiteral("_21.12.202"));
    EXPECT_EQ(storedDate(1), QStringLiteral("20.12.2024"));
    // Row 1 is now "Бри" at position 2, because position 0 is struck out and position 1 is from
    // the day before.
    EXPECT_EQ(*gridModel<SalesReportModel>(report(), "StringGrid1").position(1), 2);
}

TEST_F(SalesReportWindowTest, CancelledStrikeOutChangesNothing)
{
    buildToday();
    const QByteArray before = readFile(salesjournal::FileName);
    ui.answer(false);
    click(report(), "BitBtn2");
    EXPECT_EQ(readFile(salesjournal::FileName), before);
    EXPECT_EQ(names().size(), 4);
}

TEST_F(SalesReportWindowTest, RangeSelectionStrikesOutItsLastRowOnly)
{
    buildToday();
    // Rows 1 to 3 stand for positions 0, 2 and 3. The row acted on is the last one clicked, not
    // the whole range.
    selectRows(1, 3);
    EXPECT_EQ(state->ReportRow, 3);
    ui.answer(true);
    click(report(), "BitBtn2");
    EXPECT_EQ(storedDate(3), QStringLiteral("_21.12.202")); // Кефир, row 3
    EXPECT_EQ(storedDate(0), QStringLiteral("21.12.2024"));
    EXPECT_EQ(storedDate(2), QStringLiteral("21.12.2024"));
    EXPECT_EQ(names(), (QStringList{"Айран", "Бри", "Батон"}));
}

TEST_F(SalesReportWindowTest, TheNextRecordMovesUpIntoTheStruckRow)
{
    buildToday();
    report().show();
    // Model row 1 is grid row 2, "Бри" at position 2.
    const QModelIndex second = gridModel<SalesReportModel>(report(), "StringGrid1").index(1, 3);
    QTest::mouseClick(child<QTableView>(report(), "StringGrid1").viewport(), Qt::LeftButton, {},
                      child<QTableView>(report(), "StringGrid1").visualRect(second).center());
    EXPECT_EQ(state->ReportRow, 2);
    ui.answer(true);
    click(report(), "BitBtn2");
    EXPECT_EQ(names(), (QStringList{"Айран", "Кефир", "Батон"}));
    // The chosen row is a number in the grid and survives the rebuild. Row 2 now shows "Кефир", so
    // the next click strikes out position 3 without a new selection.
    EXPECT_EQ(state->ReportRow, 2);
    // Each strike-out asks again and needs an answer of its own.
    ui.answer(true);
    click(report(), "BitBtn2");
    EXPECT_EQ(storedDate(2), QStringLiteral("_21.12.202"));
    EXPECT_EQ(storedDate(3), QStringLiteral("_21.12.202"));
    EXPECT_EQ(names(), (QStringList{"Айран", "Батон"}));
}

// Reopened, the window shows the last result and its grid takes the focus; the row last chosen, no longer
// listed, stays the one "Удалить запись" acts on.
TEST_F(SalesReportWindowTest, ReopeningKeepsTheRowLastChosen)
{
    buildToday();
    report().show();
    // "Батон" is in the last row. Once it is struck out, three rows remain and the chosen row 4
    // lies past the end.
    selectRows(4, 4);
    ui.answer(true);
    click(report(), "BitBtn2");
    ASSERT_EQ(names(), (QStringList{"Айран", "Бри", "Кефир"}));
    report().close();

    report().prepareOpening();
    report().show();
    report().activateWindow();
    // A widget has the keyboard focus only in the active window, so the activation has to be
    // waited for before hasFocus() means anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report()));
    ASSERT_TRUE(child<QTableView>(report(), "StringGrid1").hasFocus());
    // Giving the grid the focus must not make row 1 the chosen one, or the click below would
    // strike out a sale the user had not picked.
    EXPECT_EQ(state->ReportRow, 4);
    const QByteArray before = readFile(salesjournal::FileName);
    click(report(), "BitBtn2");
    EXPECT_EQ(ui.messages(), QStringList{Empty});
    EXPECT_EQ(readFile(salesjournal::FileName), before);
}

TEST_F(SalesReportWindowTest, RowNoLongerListedAfterARebuildCarriesNoPosition)
{
    buildToday();
    selectRows(4, 4);
    child<QRadioButton>(report(), "RadioButton2").click();
    // The build for one category shortens the list from four rows to one while row 4 stays chosen.
    child<QTreeWidget>(report(), "TreeView1")
        .setCurrentItem(child<QTreeWidget>(report(), "TreeView1").topLevelItem(1)); // Хлеб: one row
    ASSERT_EQ(names(), QStringList{"Батон"});
    const QByteArray before = readFile(salesjournal::FileName);
    click(report(), "BitBtn2");
    EXPECT_EQ(ui.messages(), QStringList{Empty});
    EXPECT_EQ(readFile(salesjournal::FileName), before);
}

// A restore cuts SaleRows back while the grid still shows the last build: its rows must not be used.
TEST_F(SalesReportWindowTest, RowsOfAFormerJournalCopyCarryNoPosition)
{
    buildToday();
    // Only the copy in the state is dropped; the grid is not told, so its rows now point into a
    // journal copy that is gone.
    state->SaleRows.reset();
    const QByteArray before = readFile(salesjournal::FileName);
    click(report(), "BitBtn2");
    EXPECT_EQ(ui.messages(), QStringList{Empty});
    EXPECT_TRUE(ui.texts(FakeInteraction::Confirm).isEmpty());
    EXPECT_EQ(readFile(salesjournal::FileName), before);
    EXPECT_EQ(names().size(), 4); // still on screen

    // The next build makes its rows usable again.
    click(report(), "BitBtn1");
    // Row 1 is still the chosen one, and after the new build it stands for position 0 again.
    ui.answer(true);
    click(report(), "BitBtn2");
    EXPECT_EQ(storedDate(0), QStringLiteral("_21.12.202"));
}

TEST_F(SalesReportWindowTest, FailedRewriteShowsTheErrorAndDoesNotRebuild)
{
    buildToday();
    // The build's copy is still in memory, so the row is valid and the question is asked. The
    // failure comes only when the mark is to be written to the file.
    QFile::remove(path(salesjournal::FileName));
    ui.answer(true);
    click(report(), "BitBtn2");
    EXPECT_EQ(ui.errors(),
              QStringList{QStringLiteral("Ошибка ввода-вывода: не удалось записать файл Sale.db")});
    EXPECT_FALSE(QFile::exists(path(salesjournal::FileName)));
    // The grid keeps its four rows because the sale was not struck out. The file must not be
    // created anew by the attempt either.
    EXPECT_EQ(names().size(), 4);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// Closed, the window lets its copy of the journal go; reopened, it reads it back and shows the last
// build unchanged, its rows usable for a strike-out, even after sales have lengthened the journal.
TEST_F(SalesReportWindowTest, ClosingLetsTheCopyGoAndReopeningShowsTheLastBuild)
{
    buildToday();
    report().show();
    // Kept for comparison: this QByteArray holds its own reference to the data and is not emptied
    // when the window lets the state's copy go.
    const QByteArray built = state->SaleRows.records;
    report().close();
    EXPECT_TRUE(state->SaleRows.records.isEmpty());
    // The grid still has four rows, but their texts came from the copy and are blank without it.
    EXPECT_EQ(names(), (QStringList{QString(), QString(), QString(), QString()}));

    // This sale falls on the reported day, so it would show up if reopening built the report
    // again.
    salesjournal::AppendSale(dir.path(), sale("21.12.2024", "Новый"));
    report().prepareOpening();
    EXPECT_EQ(names(), (QStringList{"Айран", "Бри", "Кефир", "Батон"}));
    EXPECT_EQ(gridModel<SalesReportModel>(report(), "StringGrid1").cell(1, 9), QStringLiteral("150%"));
    // The copy read back ends where the earlier one did, without the appended record, so it equals
    // the former bytes exactly.
    EXPECT_EQ(state->SaleRows.records, built);
    ui.answer(true);
    click(report(), "BitBtn2");
    // Row 1 still leads to position 0, since appending leaves the earlier positions as they were.
    EXPECT_EQ(storedDate(0), QStringLiteral("_21.12.202"));
    // The appended sale is missing here too: the rebuild works from the copy and does not read the
    // journal's new end.
    EXPECT_EQ(names(), (QStringList{"Бри", "Кефир", "Батон"}));
}

// A journal another program changed while the window was closed no longer holds the texts of the rows:
// none are shown, and none can be struck out.
TEST_F(SalesReportWindowTest, AJournalChangedWhileClosedShowsNoRows)
{
    const QByteArray journal = readFile(salesjournal::FileName);
    // The first case swaps record 0 for another of the same date and size, so the length alone
    // would not give the change away. The second keeps two records, positions 0 and 1, while the
    // rows need positions up to 4.
    const struct
    {
        const char* name;
        QByteArray changed;
    } cases[] = {
        {"a record changed",
         salesjournal::encodeRecord(sale("21.12.2024", "Другое")) + journal.mid(salesjournal::RecordSize)},
        {"records cut off", journal.left(2 * salesjournal::RecordSize)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the original journal back, because the round before left a changed one on disk and
        // the same window is used again.
        writeFile(salesjournal::FileName, journal);
        buildToday();
        // Makes sure that there were rows to lose; without them the blank grid below would prove
        // nothing.
        ASSERT_EQ(names().size(), 4);
        report().show();
        report().close();
        // Written after close(), when the window has let its copy go and must compare the file
        // anew on opening.
        writeFile(salesjournal::FileName, c.changed);
        report().prepareOpening();
        EXPECT_EQ(names(), QStringList{QString()});
        // Messages add up over the rounds, so those of the round before are cleared to leave
        // exactly one to compare.
        ui.clearShown();
        click(report(), "BitBtn2");
        EXPECT_EQ(ui.messages(), QStringList{Empty});
        EXPECT_EQ(readFile(salesjournal::FileName), c.changed);
    }
}

// The rebuild after a strike-out comes from the copy, the mark put in as the journal holds it: what it
// shows is what reading the journal again shows, and the copy is the journal byte for byte.
TEST_F(SalesReportWindowTest, RebuildAfterAStrikeOutAgreesWithTheJournal)
{
    buildToday();
    // Row 2 is "Бри" at position 2, a record in the middle, so a mark put in the wrong place would
    // show in the comparison of the bytes.
    selectRows(2, 2);
    ui.answer(true);
    click(report(), "BitBtn2");
    EXPECT_EQ(state->SaleRows.records, readFile(salesjournal::FileName));
    // The result of the rebuild from the copy is kept, and the click on the build button then
    // gives the result of reading the journal to set against it.
    const QStringList afterStrikeOut = names();
    const QString profit = child<QLabel>(report(), "Label3").text();
    const QString revenue = child<QLabel>(report(), "Label6").text();
    click(report(), "BitBtn1");
    EXPECT_EQ(names(), afterStrikeOut);
    EXPECT_EQ(names(), (QStringList{"Айран", "Кефир", "Батон"}));
    EXPECT_EQ(child<QLabel>(report(), "Label3").text(), profit);
    EXPECT_EQ(child<QLabel>(report(), "Label6").text(), revenue);
    // Three sales of 150 remain. The fixed number guards against both builds being wrong in the
    // same way.
    EXPECT_EQ(revenue, QStringLiteral("450 грн."));
}
