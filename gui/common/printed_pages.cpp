/*
 * Paints pages into an image or onto a printer. Both ways scale the painter so that its unit is
 * one point, 1/72 inch, and paintPage can use the same coordinates for either.
 */
#include "common/printed_pages.h"

#include "common/interaction.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

QImage pageImage(PrintedPages& pages, int page, int width)
{
    const QSizeF paper = pages.pageLayout().fullRectPoints().size();
    // Pixels per point: 1190 pixels for a paper 595 points wide give 2, that is 144 dots per inch
    // or 5669 per metre below.
    const double scale = width / paper.width();
    QImage image(width, int(std::lround(paper.height() * scale)), QImage::Format_RGB32);
    // Fonts take their size from the image's resolution: one that matches the paper.
    const int dotsPerMeter = int(std::lround(scale * 72 / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    pages.paintPage(painter, page);
    return image;
}

bool printPages(QPrinter& printer, PrintedPages& pages, Progress* progress)
{
    // Must precede pageCount(), since another paper can change the number of pages.
    pages.setPageLayout(printer.pageLayout());
    // The pages place themselves on the paper, margins included.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Printer dots per point, 8.33 at 600 dpi.
    const double scale = printer.resolution() / 72.0;
    const int count = pages.pageCount();
    for (int page = 0; page < count; ++page) {
        if (progress && progress->cancelled()) {
            printer.abort();
            return false;
        }
        // begin() has already opened the first page.
        if (page > 0 && !printer.newPage())
            return false;
        // Without save and restore the scales would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        pages.paintPage(painter, page);
        painter.restore();
        if (progress)
            progress->setValue(page + 1);
    }
    return painter.end();
}
