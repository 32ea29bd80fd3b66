#include "common/qt_interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct BoxSeen
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Looks at the box the call opens and answers it with its first button.
template <typename Call> BoxSeen seeBox(Call&& call)
{
    BoxSeen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->icon(), box->text(), box->standardButtons()};
        box->buttons().constFirst()->click();
    });
    call();
    return seen;
}

} // namespace

TEST(QtInteractionTest, APlainMessageHasNoIconAndOnlyOk)
{
    QtInteraction ui;
    const BoxSeen seen = seeBox([&] { ui.message(QStringLiteral("Данное поле пустое!")); });
    EXPECT_EQ(seen.text, QStringLiteral("Данное поле пустое!"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(QtInteractionTest, ConfirmationsKeepTheirIcons)
{
    QtInteraction ui;
    EXPECT_EQ(seeBox([&] { ui.confirm(QStringLiteral("?")); }).icon, QMessageBox::Question);
    EXPECT_EQ(seeBox([&] { ui.warnYesNo(QStringLiteral("?")); }).icon, QMessageBox::Warning);
}

// The window system appends a display name set apart from the application name to every caption
// ("Категория — Skladix"): the program sets none, so the display name is the application name itself.
TEST(QtInteractionTest, NoDisplayNameIsAddedToTheCaptions)
{
    const QString name = QApplication::applicationName();
    QApplication::setApplicationName(QStringLiteral("Другое"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Другое"));
    QApplication::setApplicationName(name);
    EXPECT_EQ(name, QStringLiteral("Skladix"));
}
