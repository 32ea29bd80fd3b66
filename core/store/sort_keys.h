#pragma once

#include <QCollator>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

struct UCollator;

// A collation key's bytes, its closing 0 byte included. No byte before that is 0, and a byte 1 ends
// the first level.
struct SortKey
{
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
};

// Below, equal to or above 0 as QCollatorSortKey::compare of the same keys.
int compareKeys(SortKey a, SortKey b);

// True when the keys differ in their first level before it ends in either. Texts that begin with two
// texts ending in a line break then order as those two do, whatever follows: the first level of a
// text's key begins with the bytes of the first level of the key of any text it begins with, so long
// as no letter joins across the line break.
bool firstLevelsDiffer(SortKey a, SortKey b);

// True when the first level of `a` is all of `b`'s or the first part of it.
bool firstLevelBegins(SortKey a, SortKey b);

// Makes the keys QCollator::sortKey makes for a collator of a language's locale, with ICU directly,
// into memory the caller gives. One for each thread.
class KeyCollator
{
public:
    explicit KeyCollator(const QCollator& like);
    ~KeyCollator();
    KeyCollator(const KeyCollator&) = delete;
    KeyCollator& operator=(const KeyCollator&) = delete;

    // The size of the key of `text`, written to `out` when it is at most `room`.
    uint32_t write(QStringView text, uint8_t* out, uint32_t room) const;

private:
    UCollator* m_collator = nullptr;
};

// Keys of many entries packed in blocks, so that no key is allocated on its own. Each part of the
// entries is filled by a thread of its own.
class SortKeys
{
public:
    SortKeys() = default;
    SortKeys(size_t entries, size_t parts);

    size_t size() const { return m_keys.size(); }
    SortKey operator[](size_t i) const { return m_keys[i]; }

    // Makes entry i the key of `text`; only the thread of part `part` writes to that part.
    void make(size_t part, size_t i, const KeyCollator& collator, QStringView text);

private:
    struct Blocks
    {
        std::vector<std::unique_ptr<uint8_t[]>> blocks;
        uint8_t* free = nullptr;
        size_t room = 0;
        size_t last = 0; // the size the blocks have grown to
    };
    std::vector<SortKey> m_keys;
    std::vector<Blocks> m_parts;
};
