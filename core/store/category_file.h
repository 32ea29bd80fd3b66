#pragma once

#include <QString>
#include <optional>
#include <vector>

// List.db: the category forest, depth first. A header ("SKLXLIST", a 16-bit version), then per node
// its depth (16 bits, little-endian), a length byte and that many Windows-1251 characters.
namespace categoryfile {

inline const QString FileName = QStringLiteral("List.db");
constexpr qsizetype MaxTextChars = 255;
// Levels of nesting read at most: no user nests categories so deep, and a deeper file is damaged.
constexpr int MaxLevels = 1000;

struct Node
{
    int depth; // 0 for a top-level node; a child is one deeper than its parent
    QString text;
    bool operator==(const Node&) const = default;
};
using Forest = std::vector<Node>; // depth first: a node, its subtree, then its next sibling

struct ReadResult
{
    Forest nodes;         // the nodes read, up to a break in the file
    bool complete;        // false when the file broke off or was damaged part-way
    bool tooDeep = false; // reading stopped at a node nested deeper than MaxLevels
};

// Nothing when the file is missing, is not a regular file, cannot be opened or is not a tree file at all.
std::optional<ReadResult> read(const QString& path);
// The same, from the bytes of a file.
std::optional<ReadResult> parse(const QByteArray& bytes);

// The texts cut to what a goods record keeps of a category: the trees of the windows show these, so
// that the goods filed under a node still belong to it after the next start.
void cutToCategoryNames(Forest& nodes);

// Replaces the file whole; on failure the former file stays as it was.
bool write(const QString& path, const Forest& nodes);

} // namespace categoryfile
