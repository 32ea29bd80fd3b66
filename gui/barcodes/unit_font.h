#pragma once

#include <QFont>
#include <QPainter>

// A font whose size is given in the painter's units: the pages paint in points on any device, so the
// device's resolution is taken out of the point size.
inline QFont unitFont(const QString& family, double units, bool bold, const QPainter& painter)
{
    QFont font(family);
    const QPaintDevice* device = painter.device();
    font.setPointSizeF(std::max(0.5, units * 72 / (device ? device->logicalDpiY() : 72)));
    font.setBold(bold);
    return font;
}
