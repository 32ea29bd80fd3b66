#include "slip/roll_pages.h"

#include "common/table_pages.h"

#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>

namespace {

constexpr double PointsPerMm = 72 / 25.4;
constexpr double TopMm = 4;
// Room below the last line for the printer's tear-off edge.
constexpr double BottomMm = 12;

QFont rollFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

RollPages::RollPages(QStringList lines, int chars, double paperMm, double printableMm)
    : m_lines(std::move(lines)), m_font(rollFont())
{
    const gridcommands::TextWidths widths(m_font, false);
    // The widest character of the font's cells: every one of a fixed-pitch font is as wide.
    m_points = printableMm * PointsPerMm / (chars * widths.of(u'Ш'));
    m_ascent = widths.ascent();
    m_lineSpacing = widths.lineSpacing();
    m_left = (paperMm - printableMm) / 2 * PointsPerMm;
    const double heightMm =
        TopMm + BottomMm + double(m_lines.size()) * m_lineSpacing * m_points / PointsPerMm;
    m_layout = QPageLayout(QPageSize(QSizeF(paperMm, heightMm), QPageSize::Millimeter,
                                     QStringLiteral("Лента %1 мм").arg(paperMm), QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF());
}

void RollPages::setPageLayout(const QPageLayout& layout)
{
    // A printer that has its own idea of the paper keeps the text where the roll has it.
    m_layout = layout;
}

void RollPages::paintPage(QPainter& painter, int)
{
    QFont font = m_font;
    // The painter's unit is the point, whatever the device's resolution.
    font.setPointSizeF(m_points * 72 / (painter.device() ? painter.device()->logicalDpiY() : 72));
    painter.setFont(font);
    painter.setPen(Qt::black);
    double y = TopMm * PointsPerMm;
    for (const QString& line : m_lines) {
        painter.drawText(QPointF(m_left, y + m_ascent * m_points), line);
        y += m_lineSpacing * m_points;
    }
}
