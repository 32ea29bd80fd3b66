/*
 * Checks the filters for price and count fields in three widening circles: the text function on
 * its own, one edit field with the filter installed, and the edit fields of the program's windows.
 * The single field is fed by typing, pasting and dropping, since text can enter by each of these
 * ways. The last test types one probe text into the fields of each named window and compares what
 * changed with a fixed list, so the list has to follow when a filtered field is added or removed.
 */
#include "common/key_filters.h"
#include "support/app_test.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

struct TextCase
{
    KeyFilter::Kind kind;
    QString typed;
    QString result;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// TextCase; it makes a failed case readable in the log.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << (c.kind == KeyFilter::Price ? "price " : "count ") << c.typed.toStdString();
}

class KeyFilterTextTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(KeyFilterTextTest, KeepsOnlyWhatTheFilterLetsThrough)
{
    EXPECT_EQ(KeyFilter::filtered(GetParam().kind, GetParam().typed), GetParam().result);
}

// A price loses spaces, letters and the plus sign, but a full stop still turns into a comma, so "1
// 234 грн." ends as "1234,". A count keeps its full stop and drops the comma, turning "-3,7" into
// "-37". Digits of other scripts are dropped as well.
INSTANTIATE_TEST_SUITE_P(Cases, KeyFilterTextTest,
                         testing::Values(TextCase{KeyFilter::Price, "12.50", "12,50"},
                                         TextCase{KeyFilter::Price, "-0,5", "-0,5"},
                                         TextCase{KeyFilter::Price, QStringLiteral("1 234 грн."), "1234,"},
                                         TextCase{KeyFilter::Price, "+1e5\t", "15"},
                                         TextCase{KeyFilter::Count, "1.5", "1.5"},
                                         TextCase{KeyFilter::Count, "-3,7", "-37"},
                                         TextCase{KeyFilter::Count, QStringLiteral("٣x"), ""}));

class KeyFilterFieldTest : public testing::Test
{
protected:
    QLineEdit field;
    void SetUp() override
    {
        KeyFilter::install(field, KeyFilter::Price);
        field.show();
        field.setFocus();
    }
};

TEST_F(KeyFilterFieldTest, TypedKeysAreFilteredAndEditingKeysPass)
{
    // The full stop arrives as a comma and the x is swallowed, without stopping the keys after it.
    type(field, "1.x5");
    EXPECT_EQ(field.text(), "1,5");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "1,");
    QTest::keyClick(&field, Qt::Key_Home);
    type(field, "-");
    EXPECT_EQ(field.text(), "-1,");
    // The cursor stands right after the typed sign; had the filter rewritten the whole text, it
    // would have jumped to the end.
    EXPECT_EQ(field.cursorPosition(), 1);
}

TEST_F(KeyFilterFieldTest, PastedTextGoesThroughTheFilter)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("цена 7.25"));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text(), "7,25");

    // The context menu's paste too.
    field.clear();
    // The event makes the field build its standard menu as a child, where findChild can pick it
    // up.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), field.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&field, &menuEvent);
    auto* menu = field.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions()) {
        // The label is looked up in Qt's own translation, so the test holds in any language; only
        // the start is compared because the shortcut may follow it.
        if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
            paste = a;
    }
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(field.text(), "7,25");
    menu->close();
}

TEST_F(KeyFilterFieldTest, DroppedTextGoesThroughTheFilter)
{
    QMimeData data;
    data.setText(QStringLiteral("3.5 шт"));
    // The enter event goes first, as in a real drag, and both events only point to the data, which
    // must outlive them.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &drop);
    EXPECT_EQ(field.text(), "3,5");
}

TEST_F(KeyFilterFieldTest, TheFilterKeepsTheFieldLimit)
{
    // The filter must work before the limit: 13 characters become 1234567 and are then cut to
    // 123456. Cutting first would leave "1a2b3c" and so only 123.
    field.setMaxLength(6);
    QGuiApplication::clipboard()->setText(QStringLiteral("1a2b3c4d5e6f7"));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text(), "123456");
}

TEST_F(KeyFilterFieldTest, TextSetByTheProgramIsShownAsItIs)
{
    // The filter guards what the user enters; setText passes it by, so a value the program sets is
    // not altered.
    field.setText("1.5 abc");
    EXPECT_EQ(field.text(), "1.5 abc");
}

// Which filter every edit field of every window has: a price field turns a full stop into a comma and
// drops letters, a count field keeps digits, signs and full stops, every other field takes any text.
class FieldFiltersTest : public AppTest
{
};

TEST_F(FieldFiltersTest, EveryEditFieldHasItsFilterAndNoOther)
{
    // One probe tells the three kinds apart: a price field makes "1,5," of it, a count field
    // "1.5", and a field without a filter leaves it unchanged.
    const QString probe = QStringLiteral("1.x5,");
    const QString price = QStringLiteral("1,5,");
    const QString count = QStringLiteral("1.5");
    const std::map<QString, QString> filtered = {{"Form4.Edit3", price},
                                                 {"Form4.Edit4", price},
                                                 {"Form4.Edit5", price},
                                                 {"Form4.Edit6", count},
                                                 {"Form4.Edit7", count},
                                                 {"Form5.Edit2", price},
                                                 {"Form7.Edit3", price},
                                                 {"Form7.Edit4", price},
                                                 {"Form7.Edit5", price},
                                                 {"TillWindow.Edit2", price},
                                                 {"ReturnDialog.QtyEdit", count},
                                                 {"ReturnDialog.MoneyEdit", price},
                                                 {"ReceivingWindow.QtyEdit", count},
                                                 {"ReceivingWindow.PriceEdit", price},
                                                 {"StockTakingWindow.CountedEdit", count}};
    start();
    std::map<QString, QString> seen;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName().isEmpty())
            continue;
        // The window is shown so that its fields can take the focus and the typed keys.
        window->show();
        for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
            // A dialog's fields count under the dialog; a date picker's own field is none of ours.
            if (field->window() != window || qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
                continue;
            const QString key = window->objectName() + u'.' + field->objectName();
            const QSignalBlocker quiet(field); // typing must not run the window's own handlers
            field->clear();
            field->setFocus();
            type(*field, probe);
            // Only changed fields are noted. Something else that alters the five characters, such
            // as a shorter length limit, would show up here too.
            if (field->text() != probe)
                seen[key] = field->text();
        }
        window->hide();
    }
    // Comparing whole maps catches both a listed field that lost its filter and an unlisted one
    // that gained one.
    EXPECT_EQ(seen, filtered);
}

} // namespace
