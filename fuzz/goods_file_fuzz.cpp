// Base.db: the whole file through Open, and every record through decoding and encoding again.

#include "files/file_storage.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "store/app_state.h"
#include "store/goods_file.h"

#include <cstddef>
#include <cstdint>

// Opens the bytes as a goods file in a fresh AppState and checks the loaded table against decoding
// each record directly. Each record is then encoded and decoded again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzzfolder::put(goodsfile::FileName, bytes);
    AppState state(fuzzfolder::path(), fileStorage(fuzzfolder::path()));
    FUZZ_CHECK(goodsfile::Open(state));

    // The division drops a partial record at the end, which Open must tolerate.
    const qsizetype records = bytes.size() / goodsfile::RecordSize;
    // Index 0 is not filled from the file, so record p is at p + 1: three records make a table of
    // 4 and a GoodsCount of 4.
    FUZZ_CHECK(state.GoodsTable.size() == size_t(records) + 1);
    FUZZ_CHECK(state.GoodsCount == (records > 0 ? qint32(records) + 1 : 1));
    for (qsizetype p = 0; p < records; ++p) {
        const char* record = bytes.constData() + p * goodsfile::RecordSize;
        const GoodsItem item = goodsfile::decodeRecord(record);
        FUZZ_CHECK(state.GoodsTable[size_t(p) + 1] == item);
        // The stored count is passed separately because it is not taken from the item. Items are
        // compared rather than bytes, so the encoding may differ from the input.
        const QByteArray again = goodsfile::encodeRecord(item, goodsfile::storedCount(record));
        FUZZ_CHECK(again.size() == goodsfile::RecordSize);
        FUZZ_CHECK(goodsfile::decodeRecord(again.constData()) == item);
        FUZZ_CHECK(goodsfile::storedCount(again.constData()) == goodsfile::storedCount(record));
    }
    return 0;
}
