#include "barcodes/barcode_drawing.h"

#include "barcodes/barcode_text.h"
#include "barcodes/unit_font.h"

#include <QFont>
#include <QPainter>
#include <memory>
#include <zint.h>

namespace barcodedrawing {

namespace {

struct SymbolFree
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolFree>;

int symbologyOf(barcodes::Kind kind)
{
    switch (kind) {
    case barcodes::Kind::Ean13:
    case barcodes::Kind::InStore:
    case barcodes::Kind::Ean8:
        return BARCODE_EANX_CHK;
    case barcodes::Kind::UpcA:
        return BARCODE_UPCA_CHK;
    default:
        return BARCODE_CODE128;
    }
}

// The symbol laid out as rectangles, its bars `barHeight` modules high (0: Zint's default).
Symbol encode(int symbology, const QByteArray& text, float barHeight)
{
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        return nullptr;
    symbol->symbology = symbology;
    symbol->show_hrt = 1;
    // A scanner needs blank room beside the bars; Zint leaves none around Code 128 by itself.
    symbol->output_options |= BARCODE_QUIET_ZONES;
    if (barHeight > 0)
        symbol->height = barHeight;
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector)
        return nullptr;
    return symbol;
}

} // namespace

bool draw(QPainter& painter, const QRectF& area, const QString& barcode)
{
    const barcodes::Kind kind = barcodes::kindOf(barcode);
    if (!barcodes::isValid(barcode) || area.isEmpty())
        return false;
    const int symbology = symbologyOf(kind);
    const QByteArray text = barcode.toLatin1();
    Symbol symbol = encode(symbology, text, 0);
    if (!symbol)
        return false;
    // As wide as the area; the bars then grow or shrink to fill its height.
    const double scale = area.width() / symbol->vector->width;
    const double extra = area.height() / scale - symbol->vector->height;
    // Zint's vectors take two units for a module at scale 1.
    const float bars = symbol->height + float(extra / 2);
    if (bars > 5) {
        if (Symbol taller = encode(symbology, text, bars))
            symbol = std::move(taller);
    }
    const zint_vector& vector = *symbol->vector;
    const double s = std::min(area.width() / vector.width, area.height() / vector.height);
    const QPointF origin(area.center().x() - vector.width * s / 2, area.center().y() - vector.height * s / 2);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        painter.drawRect(QRectF(origin.x() + r->x * s, origin.y() + r->y * s, r->width * s, r->height * s));
    painter.setPen(Qt::black);
    for (const zint_vector_string* str = vector.strings; str; str = str->next) {
        painter.setFont(unitFont(QStringLiteral("DejaVu Sans Mono"), str->fsize * s * 0.9, false, painter));
        const QString digits = QString::fromUtf8(reinterpret_cast<const char*>(str->text), str->length);
        // Zint gives the baseline's centre (or its left or right end, by halign).
        const double width = painter.fontMetrics().horizontalAdvance(digits);
        double x = origin.x() + str->x * s;
        if (str->halign == 0)
            x -= width / 2;
        else if (str->halign == 2)
            x -= width;
        painter.drawText(QPointF(x, origin.y() + str->y * s), digits);
    }
    painter.restore();
    return true;
}

} // namespace barcodedrawing
