#pragma once

#include "store/sale_record.h"

// The layout of one Sale.db record: eight text fields, each a length byte, the characters and filler
// up to its width, one after the other. Everything that reads a field from the bytes or limits a text
// to what the journal keeps takes it from here.
namespace journalrecord {

struct Field
{
    int offset;
    int width; // bytes, the length byte included
    QString SaleRecord::*text;
    constexpr int chars() const { return width - 1; }
};

constexpr Field SaleDate{0, 11, &SaleRecord::SaleDate};
constexpr Field Category{11, 21, &SaleRecord::Category};
constexpr Field Name{32, 31, &SaleRecord::Name};
constexpr Field Qty{63, 6, &SaleRecord::Qty};
constexpr Field Price{69, 7, &SaleRecord::Price};
constexpr Field Sum{76, 7, &SaleRecord::Sum};
constexpr Field Code{83, 7, &SaleRecord::Code};
constexpr Field PurchasePrice{90, 7, &SaleRecord::PurchasePrice};

constexpr int Size = 97;

// In the order of the record.
constexpr Field Fields[] = {SaleDate, Category, Name, Qty, Price, Sum, Code, PurchasePrice};

constexpr bool packed()
{
    int offset = 0;
    for (const Field& f : Fields) {
        if (f.offset != offset)
            return false;
        offset += f.width;
    }
    return offset == Size;
}
static_assert(packed(), "the fields follow one another and fill the record");

} // namespace journalrecord
