/*
 * Converts the category forest to and from the bytes of List.db. read() loads the file and leaves
 * the decoding to parse(), which gives nothing for a wrong header and otherwise keeps the nodes up
 * to the first break. write() builds the whole image in memory before fileio::replace() takes it.
 */
#include "store/category_file.h"

#include "store/cp1251.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_record.h"

#include <QFile>
#include <QtEndian>

namespace categoryfile {

namespace {
const QByteArray Magic("SKLXLIST");
constexpr quint16 Version = 1;
constexpr qsizetype HeaderSize = 10;
} // namespace

std::optional<ReadResult> read(const QString& path)
{
    if (!filekind::isRegular(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const bool readFailed = file.error() != QFileDevice::NoError;
    // The bytes got before a read error are still used. They may end exactly between two nodes,
    // where parse() sees a whole file, so complete is cleared here.
    auto result = parse(bytes);
    if (result && readFailed)
        result->complete = false;
    return result;
}

std::optional<ReadResult> parse(const QByteArray& bytes)
{
    if (bytes.size() < HeaderSize || !bytes.startsWith(Magic) ||
        qFromLittleEndian<quint16>(bytes.constData() + Magic.size()) != Version)
        return std::nullopt;

    ReadResult result{{}, false};
    const char* p = bytes.constData() + HeaderSize;
    const char* end = bytes.constData() + bytes.size();
    int previousDepth = -1;
    // A node takes at least 3 bytes; a tail of 1 or 2 leaves p short of end, and complete stays
    // false.
    while (end - p >= 3) {
        const int depth = qFromLittleEndian<quint16>(p);
        const int length = static_cast<unsigned char>(p[2]);
        // Starting from -1 forces the first node to depth 0. After depth 2, a node may be at 3 or
        // anything shallower, but not at 4.
        if (depth > previousDepth + 1 || end - p - 3 < length)
            return result;
        if (depth >= MaxLevels) {
            result.tooDeep = true;
            return result;
        }
        result.nodes.push_back({depth, cp1251::decode(p + 3, length)});
        previousDepth = depth;
        p += 3 + length;
    }
    result.complete = p == end;
    return result;
}

void cutToCategoryNames(Forest& nodes)
{
    for (Node& node : nodes)
        node.text.truncate(goodsrecord::CategoryChars);
}

bool write(const QString& path, const Forest& nodes)
{
    QByteArray bytes = Magic;
    bytes.append(2, '\0');
    qToLittleEndian<quint16>(Version, bytes.data() + Magic.size());
    for (const Node& node : nodes) {
        // Encoded text has one byte per character, so the cut splits none and the size fits the
        // length byte.
        const QByteArray text = cp1251::encode(node.text).left(MaxTextChars);
        char head[3];
        qToLittleEndian<quint16>(quint16(qBound(0, node.depth, 0xFFFF)), head);
        head[2] = char(text.size());
        bytes.append(head, 3);
        bytes.append(text);
    }
    return fileio::replace(path, bytes);
}

} // namespace categoryfile
