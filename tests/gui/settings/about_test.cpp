/*
 * Opens the About box from the main window's menu action and checks its texts and look, its link
 * and its closing by button or key. The checks run in a callback inside the modal box, which is
 * set up before the action is triggered. What the program showed is then read from the log kept by
 * ui.
 */
#include "common/click_label.h"
#include "settings/about_box.h"
#include "support/app_test.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

namespace {
using AboutTest = AppTest;
}

TEST_F(AboutTest, OpensAnyNumberOfTimesWithTheSameTexts)
{
    start();
    // Drops whatever the start of the program showed, so that the check at the end counts the
    // openings alone.
    ui.clearShown();
    for (int opening = 0; opening < 3; ++opening) {
        ui.whileModal([&](QDialog& d) {
            // Each opening must show the same box object, so anything changed by one opening would
            // be seen in the next.
            EXPECT_EQ(&d, &windows->aboutBox());
            EXPECT_EQ(d.windowTitle(), QStringLiteral("About"));
            EXPECT_EQ(child<QLabel>(d, "ProductName").text(), QStringLiteral("Skladix"));
            EXPECT_TRUE(child<QLabel>(d, "ProductName").font().bold());
            EXPECT_EQ(child<QLabel>(d, "Version").text(), QStringLiteral("Alpha Build 1019"));
            QLabel* description = &child<QLabel>(d, "Label2");
            EXPECT_EQ(description->text(),
                      QStringLiteral("Программа разработана для ведеия учета в магазинах"));
            EXPECT_TRUE(description->wordWrap());
            // Two lines: taller than one line, not as tall as three.
            const int line = description->fontMetrics().lineSpacing();
            // The height depends on the label's real width, so this can be measured only while the
            // box is laid out and shown.
            const int height = description->heightForWidth(description->width());
            EXPECT_GT(height, line);
            EXPECT_LT(height, 3 * line);
            ClickLabel* link = &child<ClickLabel>(d, "Label1");
            EXPECT_EQ(link->text(), QStringLiteral("https://skladix.example/"));
            EXPECT_TRUE(link->font().bold());
            EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::red));
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_FALSE(child<QLabel>(d, "ProgramIcon").pixmap().isNull());
            QPushButton* ok = &child<QPushButton>(d, "OKButton");
            EXPECT_EQ(ok->text(), QStringLiteral("OK"));
            // Being the default button is also what lets Enter close the box.
            EXPECT_TRUE(ok->isDefault());
            ok->click();
            EXPECT_FALSE(d.isVisible());
        });
        child<QAction>(main(), "N10").trigger();
    }
    EXPECT_EQ(ui.texts(FakeInteraction::Modal), QStringList(3, QStringLiteral("About")));
}

TEST_F(AboutTest, LinkAsksTheShellAndShowsNothing)
{
    start();
    ui.clearShown();
    ui.whileModal([&](QDialog& d) {
        ClickLabel* link = &child<ClickLabel>(d, "Label1");
        QTest::mouseClick(link, Qt::LeftButton);
        // Following the link must not close the box.
        EXPECT_TRUE(d.isVisible());
    });
    child<QAction>(main(), "N10").trigger();
    EXPECT_EQ(ui.texts(FakeInteraction::OpenUrl), QStringList{QStringLiteral("https://skladix.example/")});
    EXPECT_EQ(ui.shown().size(), 2u); // the box and the shell's "open", no message
}

TEST_F(AboutTest, EnterClosesTheBoxAndItIsCentred)
{
    start();
    ui.whileModal([&](QDialog& d) {
        const QRect screen = d.screen()->availableGeometry();
        // The centres may differ by 2 pixels in all, which leaves room for rounding when sizes are
        // odd. The available area leaves out space reserved by the desktop, such as a task bar.
        EXPECT_LE((d.frameGeometry().center() - screen.center()).manhattanLength(), 2);
        // The key goes to the dialog itself, not to the button, so the default button has to pick
        // it up.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    child<QAction>(main(), "N10").trigger();
}
