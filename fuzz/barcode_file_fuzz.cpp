// Barcodes.db: whatever the bytes, a file read holds valid barcodes each of one goods item, and is
// written and read back unchanged.

#include "barcodes/barcode_file.h"
#include "barcodes/barcode_text.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto decoded = barcodefile::decode(bytes);
    const auto read = barcodefile::read(fuzzfolder::put(barcodefile::FileName, bytes));
    FUZZ_CHECK(decoded.has_value() == (read.status == barcodefile::Read::Status::Read));
    if (!decoded)
        return 0;
    FUZZ_CHECK(read.index == *decoded);
    for (const auto& pair : decoded->pairs()) {
        FUZZ_CHECK(pair.code > 0 && barcodes::isValid(pair.barcode));
        FUZZ_CHECK(decoded->owner(pair.barcode) == pair.code);
    }
    const QByteArray written = barcodefile::encode(*decoded);
    const auto back = barcodefile::decode(written);
    FUZZ_CHECK(back && *back == *decoded && barcodefile::encode(*back) == written);
    return 0;
}
