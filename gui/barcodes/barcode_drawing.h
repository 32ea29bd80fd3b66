#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// A barcode drawn by Zint: EAN-13, EAN-8 and UPC-A for their numbers, Code 128 for any other text.
namespace barcodedrawing {

// Draws the bars and the digits under them, as wide as the area allows and centred in it; false,
// drawing nothing, when the text is no barcode.
bool draw(QPainter& painter, const QRectF& area, const QString& barcode);

} // namespace barcodedrawing
