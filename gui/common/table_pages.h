#pragma once

#include "common/printed_pages.h"
#include "store/table_text.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <vector>

namespace gridcommands {

// What a printed grid carries around its table.
struct Heading
{
    QString title;      // the window's caption
    QStringList lines;  // the date range or category, where the window has one
    QStringList totals; // the window's totals, under the table
};

// Widths of texts per point of font size, summed from the widths of their characters as a large font
// has them, so that no hinting of a screen or a printer changes them and a long table is measured fast.
class TextWidths
{
public:
    TextWidths(const QFont& font, bool bold);
    double of(QChar c) const;
    double of(const QString& text) const;
    // The widest run of characters between blanks.
    double widestWord(const QString& text) const;
    double ascent() const { return m_ascent; }
    double lineSpacing() const { return m_lineSpacing; }

private:
    QFontMetricsF m_metrics;
    double m_ascent;
    double m_lineSpacing;
    mutable std::vector<float> m_chars; // per UTF-16 unit; below zero until measured
};

// The printed grid: the title, the heading lines and the date and time of printing on the first page,
// then the table with its header row on every page, then the totals. Each column is at least as wide
// as its widest word, so that no header and no number breaks inside; where the page is too narrow for
// that the table's font gets smaller. Texts wrap at blanks; a row is as high as its most lines.
class TablePages : public PrintedPages
{
public:
    TablePages(tabletext::Table table, Heading heading, const QDateTime& printedAt);

    void setPageLayout(const QPageLayout& layout) override;
    QPageLayout pageLayout() const override { return m_layout; }
    int pageCount() override;
    void paintPage(QPainter& painter, int page) override;

    // What a page holds: rows first..end-1 of the table, the heading, the totals.
    struct Content
    {
        size_t first = 0;
        size_t end = 0;
        bool heading = false;
        bool totals = false;
    };
    Content content(int page);
    // The lines of a cell as printed.
    QStringList cellLines(size_t row, int column);
    double tablePoints() const { return m_points; }

private:
    struct Block
    {
        QStringList lines;
        double points;
        bool bold;
    };
    void layOut();
    bool isBold(size_t row) const;
    // The width a cell's texts wrap to, per point of the table's font size.
    double cellRoom(int column) const;
    double rowHeight(const QStringList& cells, bool bold) const;
    const TextWidths& widths(bool bold) const { return bold ? m_bold : m_plain; }
    double blockHeight(const Block& block) const;
    double paintBlock(QPainter& painter, const Block& block, double y) const;
    // Paints a row of the table from `y` and returns its height.
    double paintRow(QPainter& painter, const QStringList& cells, bool bold, double y) const;
    QFont font(double points, bool bold, const QPaintDevice* device) const;

    tabletext::Table m_table;
    Heading m_heading;
    QDateTime m_printedAt;
    QFont m_font;
    TextWidths m_plain;
    TextWidths m_bold;
    QPageLayout m_layout;
    int m_columns = 1;

    // Laid out for m_layout, in points.
    bool m_laidOut = false;
    QRectF m_body; // the text area of a page
    double m_points = 8;
    std::vector<double> m_columnLeft; // and the table's right edge last
    std::vector<Block> m_top;         // title, heading lines, date of printing
    std::vector<Block> m_bottom;      // totals
    std::vector<size_t> m_pageFirstRow;
    size_t m_totalsPage = 0;
};

} // namespace gridcommands
