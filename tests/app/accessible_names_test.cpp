/*
 * Starts the application and compares what its accessibility interface reports for inputs, grids
 * and trees with the labels and texts expected. The helpers gather the windows, pick the inputs of
 * each and find the label whose buddy an input is; the tests then set that label against the name
 * and the label relation that Qt reports. Widgets are told apart by window and object name, so a
 * key such as Form9.Edit1 ties an expected text to one widget. The windows must exist before
 * anything is gathered, which is why each test calls start() first.
 */
#include "catalog/goods_edit_dialog.h"
#include "catalog/goods_entry_dialog.h"
#include "support/app_test.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The label that the accessibility interface reports as labelling the widget.
QObject* labelledBy(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return nullptr;
    // Each relation pairs an interface with the kind of relation; the first pair's object is the
    // label widget. An empty list means that nothing labels the widget and gives null.
    const auto relations = iface->relations(QAccessible::Label);
    return relations.isEmpty() ? nullptr : relations.constFirst().first->object();
}

// Object names repeat between windows, as TreeView1 does in Form1 and Form8, so the window's name
// goes in front.
QString pathOf(const QWidget* widget)
{
    return widget->window()->objectName() + u'.' + widget->objectName();
}

// The inputs a user types into or chooses in; the edit inside a combo box or a date picker is part of it.
std::vector<QWidget*> inputsOf(QWidget& window)
{
    std::vector<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // findChildren also descends into dialogs owned by the window; those are windows of their
        // own, and their inputs would otherwise be counted twice.
        if (w->window() != &window)
            continue;
        const bool part =
            qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget());
        if ((qobject_cast<QLineEdit*>(w) && !part) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            out.push_back(w);
    }
    return out;
}

const QLabel* labelOf(QWidget& window, const QWidget* input)
{
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy() == input)
            return l;
    return nullptr;
}

class AccessibleNamesTest : public AppTest
{
protected:
    std::vector<QWidget*> allWindows() const
    {
        std::vector<QWidget*> out{&main()};
        // Only dialogs directly below the main window are taken; one owned by another dialog is
        // not visited.
        for (QDialog* d : main().findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            out.push_back(d);
        return out;
    }
};

} // namespace

// Every input is named by the label beside it; the two that have none on screen carry a name of their own.
TEST_F(AccessibleNamesTest, EveryInputIsNamedByItsLabel)
{
    start();
    const std::map<QString, QString> unlabelled = {{"Form9.Edit1", "Новое название"},
                                                   {"Form5.Edit2", "Другая цена"}};
    // Counted so that the test cannot pass by finding no input at all.
    int inputs = 0;
    for (QWidget* window : allWindows()) {
        for (QWidget* input : inputsOf(*window)) {
            ++inputs;
            const QString name = accessibleName(input);
            EXPECT_FALSE(name.isEmpty()) << pathOf(input).toStdString();
            if (const QLabel* label = labelOf(*window, input)) {
                EXPECT_EQ(labelledBy(input), label) << pathOf(input).toStdString();
                // Here a combo box is named by its entry, its label being given by the relation above.
                if (!qobject_cast<QComboBox*>(input)) {
                    EXPECT_EQ(name, label->text()) << pathOf(input).toStdString();
                }
            } else {
                const auto own = unlabelled.find(pathOf(input));
                // ASSERT rather than EXPECT: the next line reads through the iterator, which must
                // not be end().
                ASSERT_NE(own, unlabelled.end()) << pathOf(input).toStdString() << " has no label";
                EXPECT_EQ(name, own->second);
            }
        }
    }
    EXPECT_GT(inputs, 0);
}

TEST_F(AccessibleNamesTest, ThePriceFieldsAreNamedByTheirOwnLabels)
{
    start();
    // The casts give both elements one type, which a braced list in a range-for needs.
    for (QWidget* window :
         {static_cast<QWidget*>(&windows->form4()), static_cast<QWidget*>(&windows->form7())}) {
        EXPECT_EQ(accessibleName(&child<QLineEdit>(*window, "Edit3")), QStringLiteral("Зак"));
        EXPECT_EQ(accessibleName(&child<QLineEdit>(*window, "Edit4")), QStringLiteral("Опт"));
        EXPECT_EQ(accessibleName(&child<QLineEdit>(*window, "Edit5")), QStringLiteral("Розн"));
        EXPECT_EQ(qobject_cast<QLabel*>(labelledBy(&child<QComboBox>(*window, "ComboBox1")))->text(),
                  QStringLiteral("Поставщик"));
    }
}

TEST_F(AccessibleNamesTest, GridsAndTreesAreNamed)
{
    start();
    const std::map<QString, QString> expected = {
        {"Form1.TreeView1", "Категории"},
        {"Form1.StringGrid1", "Товары"},
        {"Form6.StringGrid1", "Чек"},
        {"Form8.TreeView1", "Категории"},
        {"Form8.StringGrid1", "Продажи"},
        {"Form10.StringGrid1", "Цены"},
        {"Form12.TreeView1", "Категории"},
        {"Form12.StringGrid1", "Остаток товара"},
        {"Form13.StringGrid1", "Чеки"},
        {"ReorderWindow.TreeView1", "Категории"},
        {"ReorderWindow.StringGrid1", "Товары к заказу"},
        {"TillWindow.StringGrid1", "Чек"},
        {"TillWindow.StringGrid2", "Найденные товары"},
        {"MovementReportWindow.Grid", "Движение товара"},
        {"ReturnDialog.SalesGrid", "Продажи"},
        {"ReceivingWindow.LinesGrid", "Приход товара"},
        {"ReceivingWindow.MatchesGrid", "Найденные товары"},
        {"StockTakingWindow.CountGrid", "Инвентаризация"},
        {"ImportWindow.PreviewGrid", "Первые строки файла"},
        {"ImportWindow.RefusedGrid", "Строки, которые нельзя взять"}};
    std::map<QString, QString> named;
    // The main window's search reaches its dialogs' views as well; pathOf takes the view's own
    // window, so such a view lands on the same key with the same name.
    for (QWidget* window : allWindows())
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
            if (!view->objectName().isEmpty())
                named[pathOf(view)] = accessibleName(view);
    // Whole maps are compared, so a named view missing from the list fails as much as a wrong
    // name.
    EXPECT_EQ(named, expected);
}
