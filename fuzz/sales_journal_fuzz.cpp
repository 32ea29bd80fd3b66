// Sale.db: every whole record is read, and decoding, encoding and decoding again gives the same sale.

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "store/sales_journal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzzfolder::put(salesjournal::FileName, bytes);
    const auto sales = salesjournal::ReadSales(fuzzfolder::path());
    FUZZ_CHECK(sales);
    FUZZ_CHECK(qsizetype(sales->size()) == bytes.size() / salesjournal::RecordSize);
    for (size_t i = 0; i < sales->size(); ++i) {
        const salesjournal::PositionedSale& sale = (*sales)[i];
        FUZZ_CHECK(sale.position == qint32(i));
        const QByteArray again = salesjournal::encodeRecord(sale.record);
        FUZZ_CHECK(again.size() == salesjournal::RecordSize);
        FUZZ_CHECK(salesjournal::decodeRecord(again.constData()) == sale.record);
        if (salesjournal::isStruckOut(sale.record.SaleDate))
            FUZZ_CHECK(sale.record.SaleDate.startsWith(u'_'));
    }
    return 0;
}
