#pragma once

#include "barcodes/label_sheet.h"
#include "common/printed_pages.h"

#include <vector>

// Price labels on sheets: each page holds as many labels as the sheet has, row by row, each with the
// goods name, the price, the date and the barcode.
class LabelPages : public PrintedPages
{
public:
    // On A4 until the printer's paper is set.
    LabelPages(std::vector<labelsheet::Label> labels, const labelsheet::Settings& settings);

    void setPageLayout(const QPageLayout& layout) override { m_layout = layout; }
    QPageLayout pageLayout() const override { return m_layout; }
    int pageCount() override;
    void paintPage(QPainter& painter, int page) override;

    // Paints one label into its rectangle, in points.
    static void paintLabel(QPainter& painter, const QRectF& rect, const labelsheet::Label& label);

private:
    std::vector<labelsheet::Label> m_labels;
    labelsheet::Settings m_settings;
    QPageLayout m_layout;
};
