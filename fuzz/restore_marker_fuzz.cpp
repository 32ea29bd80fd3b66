// restore.sys: any bytes read as a marker of two lines within their limit, and a marker written is
// the marker read back.

#include "backup/backup_copy.h"
#include "fuzz_check.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

std::optional<backup::Marker> readBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    return backup::readMarker(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto marker = readBytes(bytes);
    FUZZ_CHECK(marker);
    for (const QString* line : {&marker->folder, &marker->stamp}) {
        FUZZ_CHECK(line->size() <= backup::MaxMarkerLineChars);
        FUZZ_CHECK(!line->contains(u'\n'));
    }
    const auto back = readBytes(backup::markerBytes(*marker));
    FUZZ_CHECK(back && back->folder == marker->folder && back->stamp == marker->stamp);
    return 0;
}
