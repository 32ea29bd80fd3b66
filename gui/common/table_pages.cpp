#include "common/table_pages.h"

#include "common/grid_command_texts.h"
#include "store/clock.h"

#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace gridcommands {

namespace {

constexpr double PointsPerCm = 72 / 2.54;
// The text area keeps 2 cm free on every side of the printable part of the paper; a printer with no
// margins of its own gets 2 mm.
constexpr double DocumentMargin = 2 * PointsPerCm;
constexpr double LeastPrinterMargin = 0.2 * PointsPerCm;
constexpr double TitlePoints = 14;
constexpr double TextPoints = 8;
// The table's font size; smaller only when the widest words of the columns would not fit side by side.
constexpr double TablePoints = 8;
constexpr double SmallestTablePoints = 4;
constexpr double Border = 0.5;
constexpr double Padding = 2;
// Per column: the padding on both sides and a border, with some room to spare.
constexpr double CellExtra = 6;
// Between the heading and the table, and between the table and the totals.
constexpr double Gap = 4;

constexpr double MeasuredPixels = 1000;

bool isBlank(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp;
}

QFont sized(QFont font, double pixels, bool bold)
{
    font.setPixelSize(int(pixels));
    font.setBold(bold);
    return font;
}

// Breaks a text into lines no wider than `room` (per point of font size) between words only; a word
// wider than that stands alone on its line. Returns the number of lines, one at least.
int wrap(const QString& text, double room, const TextWidths& w, QStringList* lines)
{
    int count = 0;
    qsizetype start = -1, end = 0;
    double width = 0;
    const auto close = [&] {
        ++count;
        if (lines)
            *lines << text.mid(start, end - start);
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        double gap = 0;
        for (; i < n && isBlank(text[i]); ++i)
            gap += w.of(text[i]);
        if (i == n)
            break;
        const qsizetype wordStart = i;
        double word = 0;
        for (; i < n && !isBlank(text[i]); ++i)
            word += w.of(text[i]);
        if (start >= 0 && width + gap + word <= room) {
            width += gap + word;
            end = i;
            continue;
        }
        if (start >= 0)
            close();
        start = wordStart;
        end = i;
        width = word;
    }
    if (start >= 0)
        close();
    return std::max(count, 1);
}

} // namespace

TextWidths::TextWidths(const QFont& font, bool bold)
    : m_metrics(sized(font, MeasuredPixels, bold)), m_ascent(m_metrics.ascent() / MeasuredPixels),
      m_lineSpacing(m_metrics.lineSpacing() / MeasuredPixels), m_chars(0x10000, -1.0f)
{
}

double TextWidths::of(QChar c) const
{
    float& w = m_chars[c.unicode()];
    if (w < 0) {
        // Half of a pair each: a whole character outside the first plane is measured as one.
        w = c.isSurrogate() ? float(m_metrics.horizontalAdvance(QChar(0xFFFD)) / MeasuredPixels)
                            : float(m_metrics.horizontalAdvance(c) / MeasuredPixels);
    }
    return w;
}

double TextWidths::of(const QString& text) const
{
    double sum = 0;
    for (const QChar c : text)
        sum += of(c);
    return sum;
}

double TextWidths::widestWord(const QString& text) const
{
    double widest = 0, word = 0;
    for (const QChar c : text) {
        if (isBlank(c)) {
            widest = std::max(widest, word);
            word = 0;
        } else {
            word += of(c);
        }
    }
    return std::max(widest, word);
}

TablePages::TablePages(tabletext::Table table, Heading heading, const QDateTime& printedAt)
    : m_table(std::move(table)), m_heading(std::move(heading)), m_printedAt(printedAt),
      m_font(QStringLiteral("DejaVu Sans")), m_plain(m_font, false), m_bold(m_font, true),
      m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
{
    m_columns = int(std::max<qsizetype>(
        {qsizetype(1), m_table.headers.size(), m_table.rows.empty() ? 0 : m_table.rows[0].size()}));
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

void TablePages::setPageLayout(const QPageLayout& layout)
{
    m_layout = layout;
    m_laidOut = false;
}

int TablePages::pageCount()
{
    layOut();
    return int(m_pageFirstRow.size());
}

TablePages::Content TablePages::content(int page)
{
    layOut();
    Content c;
    c.first = m_pageFirstRow[size_t(page)];
    c.end = size_t(page) + 1 < m_pageFirstRow.size() ? m_pageFirstRow[size_t(page) + 1] : m_table.rows.size();
    c.heading = page == 0;
    c.totals = !m_bottom.empty() && size_t(page) == m_totalsPage;
    return c;
}

QStringList TablePages::cellLines(size_t row, int column)
{
    layOut();
    QStringList lines;
    const bool bold = isBold(row);
    wrap(m_table.rows[row].value(column), cellRoom(column), widths(bold), &lines);
    return lines;
}

double TablePages::cellRoom(int column) const
{
    const size_t c = size_t(column);
    return (m_columnLeft[c + 1] - m_columnLeft[c] - 2 * Padding - Border) / m_points;
}

bool TablePages::isBold(size_t row) const
{
    return row < m_table.subtotal.size() && m_table.subtotal[row];
}

double TablePages::rowHeight(const QStringList& cells, bool bold) const
{
    int lines = 1;
    for (int c = 0; c < m_columns && c < int(cells.size()); ++c)
        lines = std::max(lines, wrap(cells[c], cellRoom(c), widths(bold), nullptr));
    return lines * widths(bold).lineSpacing() * m_points + 2 * Padding + Border;
}

double TablePages::blockHeight(const Block& block) const
{
    return double(block.lines.size()) * widths(block.bold).lineSpacing() * block.points;
}

void TablePages::layOut()
{
    if (m_laidOut)
        return;
    m_laidOut = true;

    QMarginsF margins = m_layout.margins(QPageLayout::Point);
    if (margins.isNull())
        margins = QMarginsF(1, 1, 1, 1) * LeastPrinterMargin;
    const QRectF paper(QPointF(0, 0), m_layout.fullRectPoints().size());
    m_body = paper.marginsRemoved(margins).marginsRemoved(QMarginsF(1, 1, 1, 1) * DocumentMargin);

    // Each column gets at least its widest word, headers and subtotal rows measured in bold, so that no
    // word breaks inside; what room is left goes to the columns whose texts would wrap. When the widest
    // words do not fit side by side, the font gets smaller until they do.
    const size_t columns = size_t(m_columns);
    std::vector<double> least(columns, 0), whole(columns, 0); // per point of font size
    const auto measure = [&](const QStringList& cells, bool bold) {
        const TextWidths& w = widths(bold);
        for (size_t c = 0; c < columns && c < size_t(cells.size()); ++c) {
            least[c] = std::max(least[c], w.widestWord(cells[qsizetype(c)]));
            whole[c] = std::max(whole[c], w.of(cells[qsizetype(c)]));
        }
    };
    measure(m_table.headers, true);
    for (size_t r = 0; r < m_table.rows.size(); ++r)
        measure(m_table.rows[r], isBold(r));
    const double room = m_body.width();
    const double extra = CellExtra * double(columns);
    double leastSum = 0, wholeSum = 0;
    for (size_t c = 0; c < columns; ++c) {
        leastSum += least[c];
        wholeSum += whole[c];
    }
    m_points = TablePoints;
    if (leastSum > 0 && leastSum * m_points + extra > room)
        m_points = std::max(SmallestTablePoints, std::floor((room - extra) / leastSum * 10) / 10);
    std::vector<double> w(columns);
    const double spare = room - extra - leastSum * m_points;
    const double wanted = (wholeSum - leastSum) * m_points;
    double all = 0;
    for (size_t c = 0; c < columns; ++c) {
        const double grow = whole[c] - least[c];
        // Every column as wide as its longest text when that fits; else the spare room shared out by
        // what each column would need beyond its widest word.
        const double more = wanted <= spare ? grow * m_points
                            : wanted > 0    ? std::max(0.0, spare) * grow * m_points / wanted
                                            : 0;
        w[c] = least[c] * m_points + CellExtra + more;
        all += w[c];
    }
    // The table spans the text area.
    m_columnLeft.assign(1, m_body.left());
    for (size_t c = 0; c < columns; ++c)
        m_columnLeft.push_back(m_columnLeft.back() + w[c] * room / all);

    // The heading and the totals wrap at blanks to the width of the text area.
    const auto block = [&](const QString& text, double points, bool bold) {
        Block b{{}, points, bold};
        wrap(text, m_body.width() / points, widths(bold), &b.lines);
        if (b.lines.isEmpty())
            b.lines << QString();
        return b;
    };
    m_top.clear();
    m_top.push_back(block(m_heading.title, TitlePoints, true));
    for (const QString& line : m_heading.lines)
        m_top.push_back(block(line, TextPoints, false));
    m_top.push_back(block(gridtexts::PrintedAt + u' ' + dateText(m_printedAt) + u' ' + timeText(m_printedAt),
                          TextPoints, false));
    m_bottom.clear();
    for (const QString& total : m_heading.totals)
        m_bottom.push_back(block(total, TextPoints, true));

    double top = 0;
    for (const Block& b : m_top)
        top += blockHeight(b);
    top += Gap;
    double bottom = Gap;
    for (const Block& b : m_bottom)
        bottom += blockHeight(b);
    const double header = m_table.headers.isEmpty() ? 0 : rowHeight(m_table.headers, true);

    // Pages break between rows; each page holds one row at least.
    m_pageFirstRow.assign(1, 0);
    double y = m_body.top() + top + header;
    bool rowsOnPage = false;
    for (size_t r = 0; r < m_table.rows.size(); ++r) {
        const double h = rowHeight(m_table.rows[r], isBold(r));
        if (rowsOnPage && y + h > m_body.bottom()) {
            m_pageFirstRow.push_back(r);
            y = m_body.top() + header;
        }
        y += h;
        rowsOnPage = true;
    }
    m_totalsPage = m_pageFirstRow.size() - 1;
    if (!m_bottom.empty() && y + bottom > m_body.bottom() && rowsOnPage) {
        m_pageFirstRow.push_back(m_table.rows.size());
        m_totalsPage = m_pageFirstRow.size() - 1;
    }
}

QFont TablePages::font(double points, bool bold, const QPaintDevice* device) const
{
    // The painter's unit is the point, whatever the device's resolution.
    QFont f = m_font;
    f.setPointSizeF(points * 72 / (device ? device->logicalDpiY() : 72));
    f.setBold(bold);
    return f;
}

double TablePages::paintBlock(QPainter& painter, const Block& block, double y) const
{
    const TextWidths& w = widths(block.bold);
    painter.setFont(font(block.points, block.bold, painter.device()));
    for (const QString& line : block.lines) {
        painter.drawText(QPointF(m_body.left(), y + w.ascent() * block.points), line);
        y += w.lineSpacing() * block.points;
    }
    return y;
}

double TablePages::paintRow(QPainter& painter, const QStringList& cells, bool bold, double y) const
{
    const TextWidths& w = widths(bold);
    std::vector<QStringList> lines(static_cast<size_t>(m_columns));
    int most = 1;
    for (int c = 0; c < m_columns && c < int(cells.size()); ++c)
        most = std::max(most, wrap(cells[c], cellRoom(c), w, &lines[size_t(c)]));
    const double lineHeight = w.lineSpacing() * m_points;
    const double height = most * lineHeight + 2 * Padding + Border;
    painter.setPen(QPen(Qt::black, Border));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font(m_points, bold, painter.device()));
    for (size_t c = 0; c < size_t(m_columns); ++c) {
        const QRectF cell(QPointF(m_columnLeft[c], y), QPointF(m_columnLeft[c + 1], y + height));
        painter.drawRect(cell);
        double baseline = y + Border / 2 + Padding + w.ascent() * m_points;
        for (const QString& line : lines[c]) {
            painter.drawText(QPointF(cell.left() + Border / 2 + Padding, baseline), line);
            baseline += lineHeight;
        }
    }
    return height;
}

void TablePages::paintPage(QPainter& painter, int page)
{
    const Content c = content(page);
    painter.save();
    double y = m_body.top();
    if (c.heading) {
        for (const Block& b : m_top)
            y = paintBlock(painter, b, y);
        y += Gap;
    }
    if (!m_table.headers.isEmpty() && (c.first < c.end || c.heading))
        y += paintRow(painter, m_table.headers, true, y);
    for (size_t r = c.first; r < c.end; ++r)
        y += paintRow(painter, m_table.rows[r], isBold(r), y);
    if (c.totals) {
        y += Gap;
        for (const Block& b : m_bottom)
            y = paintBlock(painter, b, y);
    }
    // The page number under the text area, on its right.
    const QString number = QString::number(page + 1);
    painter.setFont(font(TextPoints, false, painter.device()));
    painter.drawText(QPointF(m_body.right() - m_plain.of(number) * TextPoints,
                             m_body.bottom() + 5 + m_plain.ascent() * TextPoints),
                     number);
    painter.restore();
}

} // namespace gridcommands
