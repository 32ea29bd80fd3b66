/*
 * Runs the whole program over a test's folder and plays the user: choosing in the tree, clicking
 * rows and buttons, typing. start() creates the program and keeps plain pointers to its parts, so
 * helpers that go through main() need a successful start first. Controls are looked up by object
 * name with child(), which ends the test by an exception when the name or kind does not fit.
 */
#include "support/app_test.h"
#include "common/grid_view.h"

#include "catalog/goods_list_model.h"
#include "common/string_grid.h"
#include "store/goods_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <sys/stat.h>

bool AppTest::start()
{
    // A program this test started before ends first, as if it were closed.
    stop();
    program = Program::start(dir.path(), ui, clock, QStringLiteral("support@skladix.example"),
                             QUrl(QStringLiteral("https://skladix.example/")));
    // After a refused start the three pointers stay null, so a test must not touch main() then.
    state = program ? &program->state() : nullptr;
    context = program ? &program->context() : nullptr;
    windows = program ? &program->windows() : nullptr;
    return program != nullptr;
}

void AppTest::stop()
{
    // The pointers lead into the program and are cleared before it is destroyed, so none is left
    // dangling.
    state = nullptr;
    context = nullptr;
    windows = nullptr;
    program.reset();
}

void AppTest::restart()
{
    start();
}

void AppTest::TearDown()
{
    // The program ends before the queues are checked, so an answer it takes while closing still
    // counts as used.
    stop();
    ui.verifyAllUsed();
}

void AppTest::chooseCategory(const QString& text)
{
    QTreeWidget& tree = child<QTreeWidget>(main(), "TreeView1");
    const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << "no category " << text.toStdString();
    tree.setCurrentItem(found.first());
}

void AppTest::clickRow(int gridRow)
{
    QTableView* grid = &child<QTableView>(main(), "StringGrid1");
    // Grid rows count from 1 and model rows from 0: grid row 1 is model row 0.
    const QModelIndex index = grid->model()->index(gridRow - 1, 1);
    ASSERT_TRUE(index.isValid());
    // A row outside the visible part has no point in the viewport to click, so it is scrolled into
    // view first.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

QStringList AppTest::goodsColumn(int column) const
{
    QStringList out;
    const GridTextModel& model = gridModel<GridTextModel>(main(), "StringGrid1");
    // Row 0 holds the headings.
    for (int r = 1; r < model.gridRowCount(); ++r)
        out << model.cell(r, column);
    return out;
}

void click(const QObject& window, const char* buttonName)
{
    child<QAbstractButton>(window, buttonName).click();
}

void type(QWidget& widget, const QString& text)
{
    // QTest's key clicks know Latin-1 only; the user types Cyrillic too.
    for (const QChar c : text) {
        // ASCII letters get their upper-case code, which is also Qt's key code: 'a' gives 0x41,
        // Key_A. Other characters get Key_unknown and reach the widget through the event's text.
        const int key = c.unicode() < 0x80 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &release);
    }
}

void pressEnter(QWidget& widget)
{
    QTest::keyClick(&widget, Qt::Key_Return);
}

void typeGoods(const QObject& dialog, const GoodsItem& item)
{
    // Typing adds to what a field already holds, so all fields are emptied first.
    for (const char* field : {"Edit1", "Edit2", "Edit6", "Edit7", "Edit3", "Edit4", "Edit5"})
        child<QLineEdit>(dialog, field).clear();
    QComboBox& supplier = child<QComboBox>(dialog, "ComboBox1");
    supplier.clearEditText();
    type(child<QLineEdit>(dialog, "Edit1"), item.Name);
    type(child<QLineEdit>(dialog, "Edit2"), item.Showcase);
    type(child<QLineEdit>(dialog, "Edit6"), item.Qty);
    type(*supplier.lineEdit(), item.Supplier);
    type(child<QLineEdit>(dialog, "Edit7"), item.MinStock);
    type(child<QLineEdit>(dialog, "Edit3"), item.PurchasePrice);
    type(child<QLineEdit>(dialog, "Edit4"), item.WholesalePrice);
    type(child<QLineEdit>(dialog, "Edit5"), item.RetailPrice);
}
