// List.db: whatever the bytes, the nesting is sound and within its limit, and the forest read is
// written and read back whole and unchanged.

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "store/category_file.h"

#include <cstddef>
#include <cstdint>

// Parses the same bytes from memory and from a file and expects one result, then writes the nodes
// out and reads them back. The copy must come back complete even when the input was not, since
// only the nodes that were read are written.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = categoryfile::parse(bytes);
    const auto read = categoryfile::read(fuzzfolder::put(categoryfile::FileName, bytes));
    FUZZ_CHECK(parsed.has_value() == read.has_value());
    if (!parsed)
        return 0;
    FUZZ_CHECK(read->nodes == parsed->nodes && read->complete == parsed->complete);
    FUZZ_CHECK(!(parsed->complete && parsed->tooDeep));

    // Starting at -1 forces the first node to depth 0. After that a node may go one level deeper
    // at most but return any number of levels: 0, 1, 2, 0 passes, 0, 2 fails.
    int previous = -1;
    for (const categoryfile::Node& node : parsed->nodes) {
        FUZZ_CHECK(node.depth >= 0 && node.depth <= previous + 1 && node.depth < categoryfile::MaxLevels);
        FUZZ_CHECK(node.text.size() <= categoryfile::MaxTextChars);
        previous = node.depth;
    }

    const QString copy = fuzzfolder::path() + QStringLiteral("/copy.db");
    FUZZ_CHECK(categoryfile::write(copy, parsed->nodes));
    const auto back = categoryfile::read(copy);
    FUZZ_CHECK(back && back->complete && !back->tooDeep);
    FUZZ_CHECK(back->nodes == parsed->nodes);
    return 0;
}
