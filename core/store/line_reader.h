#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>
#include <vector>

// Small text files read line by line within fixed limits, so that a huge or endless file costs
// little memory.
namespace linereader {

struct Limits
{
    qsizetype maxLines;     // lines beyond these are not read
    qsizetype maxLineBytes; // a longer line keeps its first bytes; the rest of it is skipped
};

struct Lines
{
    std::vector<QByteArray> lines; // each with its line end as read ("\n", "\r\n" or none at the end)
    bool cut = false;              // true when a limit left part of the file unread
};

// Nothing when the file is missing, is not a regular file, cannot be opened or a read fails.
std::optional<Lines> read(const QString& path, const Limits& limits);
// The same, from an open device; nothing when a read fails.
std::optional<Lines> read(QIODevice& in, const Limits& limits);

// The lines put together again; the file's bytes when nothing was cut.
QByteArray joined(const Lines& lines);

} // namespace linereader
