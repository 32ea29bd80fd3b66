#pragma once

#include <QImage>
#include <QPageLayout>

class Progress;
class QPainter;
class QPrinter;

// A document laid out in pages, each painted only when asked for, so that showing or printing a page
// costs the same however long the document is.
class PrintedPages
{
public:
    virtual ~PrintedPages() = default;

    // Lays the pages out anew for this paper and these margins.
    virtual void setPageLayout(const QPageLayout& layout) = 0;
    virtual QPageLayout pageLayout() const = 0;
    virtual int pageCount() = 0;
    // Paints page `page` (from 0) on a painter whose unit is the point, from the paper's top left corner.
    virtual void paintPage(QPainter& painter, int page) = 0;
};

// Page `page` as an image `width` pixels wide, on white paper.
QImage pageImage(PrintedPages& pages, int page, int width);

// Prints every page, laid out for the printer's paper. `progress`, when given, is told of each page
// and can stop the printing; false when it was stopped or the printer failed.
bool printPages(QPrinter& printer, PrintedPages& pages, Progress* progress);
