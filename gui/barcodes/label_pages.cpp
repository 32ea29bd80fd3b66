#include "barcodes/label_pages.h"

#include "barcodes/barcode_drawing.h"
#include "barcodes/unit_font.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>

namespace {

constexpr double PointsPerMm = 72 / 25.4;
const QString Family = QStringLiteral("DejaVu Sans");

QRectF inPoints(const QRectF& mm)
{
    return {mm.x() * PointsPerMm, mm.y() * PointsPerMm, mm.width() * PointsPerMm, mm.height() * PointsPerMm};
}

// The text in one line of the rectangle, its font as large as `units` or smaller until it fits; cut
// with "…" only where even the smallest size does not fit.
void drawFitted(QPainter& painter, const QRectF& rect, const QString& text, double units, bool bold,
                Qt::Alignment align)
{
    const double smallest = std::min(units, 5.0);
    for (double size = units;; size *= 0.9) {
        painter.setFont(unitFont(Family, size, bold, painter));
        if (QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text) <= rect.width() ||
            size * 0.9 < smallest)
            break;
    }
    const QString shown =
        QFontMetricsF(painter.font(), painter.device()).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

} // namespace

LabelPages::LabelPages(std::vector<labelsheet::Label> labels, const labelsheet::Settings& settings)
    : m_labels(std::move(labels)), m_settings(settings),
      m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
{
}

int LabelPages::pageCount()
{
    return labelsheet::pageCount(m_settings, m_labels.size());
}

void LabelPages::paintPage(QPainter& painter, int page)
{
    const QSizeF paper = m_layout.fullRectPoints().size() / PointsPerMm;
    const size_t perPage = size_t(labelsheet::perPage(m_settings));
    const size_t first = size_t(page) * perPage;
    for (size_t i = first; i < std::min(m_labels.size(), first + perPage); ++i) {
        const QRectF rect = labelsheet::labelRect(m_settings, paper, int(i - first));
        if (!rect.isEmpty())
            paintLabel(painter, inPoints(rect), m_labels[i]);
    }
}

void LabelPages::paintLabel(QPainter& painter, const QRectF& rect, const labelsheet::Label& label)
{
    painter.save();
    // A thin frame shows where to cut on plain paper; on a label sheet it falls on the cut.
    painter.setPen(QPen(Qt::lightGray, 0.3));
    painter.drawRect(rect);
    const double pad = std::min(rect.width(), rect.height()) * 0.06;
    const QRectF inner = rect.adjusted(pad, pad, -pad, -pad);
    const double h = inner.height();
    painter.setPen(Qt::black);

    // Name on top, then the price with the date beside it, then the barcode in what is left. The
    // sizes follow the label's height, up to those a shelf label has.
    const QRectF nameRect(inner.left(), inner.top(), inner.width(), h * 0.34);
    painter.setFont(unitFont(Family, std::min(h * 0.13, 12.0), true, painter));
    const QString shownName = QFontMetricsF(painter.font(), painter.device())
                                  .elidedText(label.name, Qt::ElideRight, nameRect.width() * 1.9);
    painter.drawText(nameRect, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), shownName);

    const QRectF priceRect(inner.left(), nameRect.bottom(), inner.width() * 0.7, h * 0.2);
    drawFitted(painter, priceRect, label.price, std::min(h * 0.17, 22.0), true, Qt::AlignLeft);
    const QRectF dateRect(priceRect.right(), priceRect.top(), inner.width() - priceRect.width(),
                          priceRect.height());
    drawFitted(painter, dateRect, label.date, std::min(h * 0.08, 8.0), false, Qt::AlignRight);

    const QRectF barcodeRect(inner.left(), priceRect.bottom() + h * 0.03, inner.width(),
                             inner.bottom() - priceRect.bottom() - h * 0.03);
    barcodedrawing::draw(painter, barcodeRect, label.barcode);
    painter.restore();
}
