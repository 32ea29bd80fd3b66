/*
 * Shows a document one page at a time and prints it. PageView draws the page and keeps its image,
 * and it alone holds the current page number. Buttons, keys and the wheel all lead to the dialog's
 * showPage, which limits the number, passes it to the view and refreshes the label and buttons.
 * Pages count from 0 in the code and from 1 in the label. Printing lays out the same document
 * object for the chosen paper, so the preview changes with it.
 */
#include "common/print_preview_dialog.h"

#include "common/interaction.h"
#include "common/printed_pages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 12; // around the page in the view

QToolButton* pageButton(const QString& text, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    return b;
}

} // namespace

PageView::PageView(PrintedPages& pages, QWidget* parent) : QWidget(parent), m_pages(pages)
{
    // Without this the widget would not paint the grey set below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);
}

void PageView::showPage(int page)
{
    m_page = page;
    // Only asks for a repaint; the image is made in paintEvent, so several quick page changes can
    // end in a single drawing.
    update();
}

QSize PageView::sizeHint() const
{
    return {560, 780};
}

void PageView::paintEvent(QPaintEvent*)
{
    const QSizeF paper = m_pages.pageLayout().fullRectPoints().size();
    const QRectF room = QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin);
    // Keeps the divisions below away from an empty paper, and the image from a zero or negative
    // size.
    if (room.width() <= 0 || room.height() <= 0 || paper.isEmpty())
        return;
    // The smaller ratio fits both sides. A view of 560 x 780 leaves 536 x 756 inside the margins;
    // for a paper of 595 x 842 points the ratios are 0.901 and 0.898, so the page is shown about
    // 534 x 756.
    const double scale = std::min(room.width() / paper.width(), room.height() / paper.height());
    const QSizeF shown = paper * scale;
    const QRectF target(room.center() - QPointF(shown.width(), shown.height()) / 2, shown);
    const double ratio = devicePixelRatioF();
    // In device pixels, so that the page stays sharp on a scaled screen: 534 wide at a ratio of 2
    // needs an image 1068 wide, which setDevicePixelRatio brings back to 534 when drawn.
    const int width = int(std::lround(shown.width() * ratio));
    // Other repaints reuse the image. m_imagePage starts at -1, so page 0 does not pass for
    // already drawn.
    if (m_imagePage != m_page || m_image.width() != width) {
        m_image = pageImage(m_pages, m_page, width);
        m_image.setDevicePixelRatio(ratio);
        m_imagePage = m_page;
    }
    QPainter painter(this);
    // The shadow goes first; the page then covers all but its right and bottom edges.
    painter.fillRect(target.translated(3, 3), QColor(0x50, 0x50, 0x50));
    painter.drawImage(target.topLeft(), m_image);
}

PrintPreviewDialog::PrintPreviewDialog(PrintedPages& pages, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setObjectName(QStringLiteral("printPreview"));
    m_print = new QPushButton(QStringLiteral("Печать…"), this);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_first = pageButton(QStringLiteral("«"), QStringLiteral("Первая страница"), "firstPage", this);
    m_previous = pageButton(QStringLiteral("‹"), QStringLiteral("Предыдущая страница"), "previousPage", this);
    m_next = pageButton(QStringLiteral("›"), QStringLiteral("Следующая страница"), "nextPage", this);
    m_last = pageButton(QStringLiteral("»"), QStringLiteral("Последняя страница"), "lastPage", this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_view = new PageView(pages, this);
    m_view->setObjectName(QStringLiteral("pageView"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_print);
    bar->addStretch();
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addStretch();
    bar->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    connect(m_print, &QPushButton::clicked, this, &PrintPreviewDialog::print);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(m_pages.pageCount() - 1); });
    m_print->setDefault(true);
    // The view starts on page 0 without a call of showPage, so the label and buttons get their
    // first state here.
    showPageNumber();
}

int PrintPreviewDialog::currentPage() const
{
    return m_view->page();
}

void PrintPreviewDialog::showPage(int page)
{
    // Callers may pass a page outside the document: of 5 pages, 5 becomes 4 and -1 becomes 0. The
    // inner max keeps the upper bound at 0 for an empty document, as std::clamp needs bounds in
    // order.
    m_view->showPage(std::clamp(page, 0, std::max(0, m_pages.pageCount() - 1)));
    showPageNumber();
}

void PrintPreviewDialog::showPageNumber()
{
    const int count = m_pages.pageCount();
    const int page = currentPage();
    m_pageLabel->setText(QStringLiteral("Страница %1 из %2").arg(page + 1).arg(count));
    // On page 0 of 3 the label reads 1 of 3, the two backward buttons are off and the two forward
    // ones on.
    m_first->setEnabled(page > 0);
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page + 1 < count);
    m_last->setEnabled(page + 1 < count);
}

void PrintPreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog starts from the paper and margins of the preview. Cancelling it leaves the
    // document's layout as it was.
    printer.setPageLayout(m_pages.pageLayout());
    if (!m_ui.choosePrinter(printer))
        return;
    // May be null, which printPages accepts; the indication lives until this method returns.
    const std::unique_ptr<Progress> progress =
        m_ui.cancellableProgress(QStringLiteral("Печать…"), m_pages.pageCount());
    const bool printed = printPages(printer, m_pages, progress.get());
    // The paper chosen may have changed the pages.
    showPage(currentPage());
    // After a stop or a failure the preview stays open, so the user can try again.
    if (printed)
        accept();
}

void PrintPreviewDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Right:
        showPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Left:
        showPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(m_pages.pageCount() - 1);
        return;
    default:
        // Leaves Enter, which presses the default button, and Escape, which closes the dialog, to
        // QDialog.
        QDialog::keyPressEvent(event);
    }
}

void PrintPreviewDialog::wheelEvent(QWheelEvent* event)
{
    // One page for each event, however large its delta: -120 and -240 both go one page on. A
    // purely horizontal scroll gives 0 and turns nothing.
    const int steps = event->angleDelta().y();
    if (steps != 0)
        showPage(currentPage() + (steps < 0 ? 1 : -1));
    event->accept();
}
