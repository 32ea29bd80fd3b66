#include "store/line_reader.h"

#include "store/file_kind.h"

#include <QFile>

namespace linereader {

std::optional<Lines> read(const QString& path, const Limits& limits)
{
    if (!filekind::isRegular(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return std::nullopt;
    auto result = read(static_cast<QIODevice&>(file), limits);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return result;
}

std::optional<Lines> read(QIODevice& file, const Limits& limits)
{
    Lines result;
    while (!file.atEnd()) {
        if (qsizetype(result.lines.size()) >= limits.maxLines) {
            result.cut = true;
            break;
        }
        QByteArray line = file.readLine(limits.maxLineBytes);
        if (line.isEmpty())
            return std::nullopt; // not at the end, yet nothing came: the read failed
        // A line that stops short of its end and of the file's was cut at the limit.
        if (!line.endsWith('\n') && !file.atEnd()) {
            result.cut = true;
            char c = 0;
            while (file.getChar(&c) && c != '\n') {
            }
            line += '\n';
        }
        result.lines.push_back(std::move(line));
    }
    return result;
}

QByteArray joined(const Lines& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines.lines)
        bytes += line;
    return bytes;
}

} // namespace linereader
