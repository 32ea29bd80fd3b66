// Sale.db: every whole record is read, and decoding, encoding and decoding again gives the same sale.

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "store/sales_journal.h"

#include <cstddef>
#include <cstdint>

// Writes the bytes as the journal, reads its records back and puts each through decoding and
// encoding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzzfolder::put(salesjournal::FileName, bytes);
    const auto records = salesjournal::readRecords(fuzzfolder::path());
    FUZZ_CHECK(records);
    // Only whole records count: the reader must return exactly those bytes and leave out a partial
    // record at the end.
    const qsizetype count = bytes.size() / salesjournal::RecordSize;
    FUZZ_CHECK(*records == bytes.left(count * salesjournal::RecordSize));
    for (qsizetype p = 0; p < count; ++p) {
        const SaleRecord sale =
            salesjournal::decodeRecord(records->constData() + p * salesjournal::RecordSize);
        const QByteArray again = salesjournal::encodeRecord(sale);
        FUZZ_CHECK(again.size() == salesjournal::RecordSize);
        // The sales are compared, not the bytes, so a record may be encoded differently from the
        // input as long as it decodes to the same sale.
        FUZZ_CHECK(salesjournal::decodeRecord(again.constData()) == sale);
        if (salesjournal::isStruckOut(sale.SaleDate))
            FUZZ_CHECK(sale.SaleDate.startsWith(u'_'));
    }
    return 0;
}
