#pragma once

#include "common/printed_pages.h"

#include <QFont>
#include <QStringList>

// A slip on a roll of paper: one page as long as its lines, in a fixed-pitch font sized so that a
// line of `chars` characters fills the roll's printable width.
class RollPages : public PrintedPages
{
public:
    // A roll `paperMm` wide whose printer prints `printableMm` of it.
    RollPages(QStringList lines, int chars, double paperMm, double printableMm);

    void setPageLayout(const QPageLayout& layout) override;
    QPageLayout pageLayout() const override { return m_layout; }
    int pageCount() override { return 1; }
    void paintPage(QPainter& painter, int page) override;

    double fontPoints() const { return m_points; }

private:
    QStringList m_lines;
    QFont m_font;
    double m_points;
    double m_ascent;      // per point of font size
    double m_lineSpacing; // per point of font size
    double m_left;        // of the text, in points from the paper's left edge
    QPageLayout m_layout;
};
