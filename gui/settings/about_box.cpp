/*
 * Builds a fixed-size window that tells what the product is and lets the user open its web page.
 * The constructor places the widgets at pixel positions, takes the picture from programPicture(),
 * which draws it in code, and wires the two actions: the link goes to Label1Click(), OK closes the
 * dialog. Each show event moves the window to the middle of its screen.
 */
#include "settings/about_box.h"
#include "common/window_parts.h"

#include "common/click_label.h"
#include "common/guard.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

using windowparts::label;

// The program's picture: a stack of goods boxes on a shelf.
QPixmap programPicture()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 20), 2));
    // Draws one box with a seam from the middle of its top edge down a third of its height: 8
    // pixels for a box 24 high.
    const auto box = [&](const QRectF& r, const QColor& fill) {
        p.setBrush(fill);
        p.drawRect(r);
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() / 3));
    };
    // The two lower boxes end at y = 54, just above the shelf at 55. The upper one ends at y = 30,
    // where they begin, and comes last so that its outline lies over theirs.
    box(QRectF(6, 30, 24, 24), QColor(214, 162, 90));
    box(QRectF(32, 30, 26, 24), QColor(196, 140, 70));
    box(QRectF(18, 8, 26, 22), QColor(230, 184, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 90));
    p.drawRect(QRectF(2, 55, 60, 5));
    return picture;
}

} // namespace

TAboutBox::TAboutBox(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(298, 215);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 282, 163);

    ProgramIcon = label(Panel1, QString(), {8, 8, 65, 65}, "ProgramIcon");
    ProgramIcon->setPixmap(programPicture());
    ProgramIcon->setScaledContents(true);

    ProductName = label(Panel1, QStringLiteral("Skladix"), {88, 14, 180, 26}, "ProductName");
    QFont nameFont = ProductName->font();
    nameFont.setPixelSize(20);
    nameFont.setBold(true);
    ProductName->setFont(nameFont);

    Version = label(Panel1, QStringLiteral("Alpha Build 1019"), {88, 44, 180, 16}, "Version");

    Label2 = label(Panel1, QStringLiteral("Программа разработана для ведеия учета в магазинах"),
                   {8, 84, 266, 34}, "Label2");
    Label2->setWordWrap(true);

    // The address is only the label's text here; a click opens m_ctx.webPage itself, so changing
    // this text would not change the page opened.
    Label1 = new ClickLabel(m_ctx.webPage.toString(), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 124, 266, 28);
    Label1->setAlignment(Qt::AlignCenter);
    QFont linkFont = Label1->font();
    linkFont.setPixelSize(16);
    linkFont.setBold(true);
    Label1->setFont(linkFont);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    Label1->setCursor(Qt::PointingHandCursor);
    connectGuarded(this, m_ctx.ui, Label1, &ClickLabel::clicked, &TAboutBox::Label1Click);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::Label1Click()
{
    m_ctx.ui.openUrl(m_ctx.webPage);
}

// Centres by the frame rectangle because move() places the frame's corner, not the client area's.
// The available geometry leaves out space taken by a taskbar. With no screen the position stays as
// it was.
void TAboutBox::showEvent(QShowEvent* event)
{
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
