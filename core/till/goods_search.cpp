/*
 * Keeps folded goods names in one byte buffer and answers substring queries by scanning it.
 * update() compares the table with the copies kept here and hands new or changed items to place(),
 * which writes, moves or blanks a slot; rebuild() empties everything and runs update() again.
 * namesContaining() reads only the buffer and the slot tables, so it answers for the table as it
 * was at the last update().
 */
#include "till/goods_search.h"

#include "till/search_fold.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t NoSlot = UINT32_MAX;

bool isDeleted(const GoodsItem& item)
{
    // The size is read from the item itself: the text is looked at only for four characters.
    return item.Category.size() == GoodsItem::DeletedMark.size() && item.Category == GoodsItem::DeletedMark;
}

bool sameText(const QString& a, const QString& b)
{
    // Comparing addresses avoids reading the characters. The kept copy holds its buffer alive, so
    // that address cannot pass to another text, and a write to the table's shared string detaches
    // it to a new buffer.
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

void GoodsSearch::update(const std::vector<GoodsItem>& table, qint32 goodsCount)
{
    const size_t count = std::min(table.size(), size_t(std::max(goodsCount, 1)));
    // A table loaded anew, or one that lost goods, is indexed from scratch; so is one whose given-up
    // slots have grown as large as the live ones.
    if (count < m_names.size() || m_dead > size_t(m_text.size()) / 2) {
        rebuild(table, count);
        return;
    }
    for (size_t code = 1; code < m_names.size(); ++code) {
        const GoodsItem& item = table[code];
        const bool deleted = isDeleted(item);
        if (sameText(item.Name, m_names[code]) && deleted == m_deleted[code])
            continue;
        place(qint32(code), item);
    }
    // Code 0 is never placed: it gets an entry marked deleted and without a slot, so that the
    // vectors can be indexed by code directly.
    if (m_names.empty()) {
        m_names.emplace_back();
        m_deleted.push_back(true);
        m_slotOf.push_back(NoSlot);
    }
    m_names.reserve(count);
    for (size_t code = m_names.size(); code < count; ++code) {
        m_names.emplace_back();
        m_deleted.push_back(true);
        m_slotOf.push_back(NoSlot);
        place(qint32(code), table[code]);
    }
}

void GoodsSearch::rebuild(const std::vector<GoodsItem>& table, size_t count)
{
    m_text.clear();
    m_starts.clear();
    m_slotCode.clear();
    m_slotOf.clear();
    m_names.clear();
    m_deleted.clear();
    m_dead = 0;
    // With the vectors empty and m_dead at 0, update() cannot branch back here.
    update(table, qint32(count));
}

uint32_t GoodsSearch::slotEnd(uint32_t slot) const
{
    return slot + 1 < m_starts.size() ? m_starts[slot + 1] : uint32_t(m_text.size());
}

void GoodsSearch::blank(uint32_t slot)
{
    const uint32_t start = m_starts[slot];
    std::memset(m_text.data() + start, searchfold::Gap, slotEnd(slot) - start);
}

void GoodsSearch::place(qint32 code, const GoodsItem& item)
{
    const auto c = size_t(code);
    m_names[c] = item.Name;
    m_deleted[c] = isDeleted(item);
    const uint32_t slot = m_slotOf[c];
    if (m_deleted[c]) {
        if (slot != NoSlot)
            blank(slot);
        return;
    }
    // A slot keeps room for its gap byte.
    if (slot != NoSlot && slotEnd(slot) - m_starts[slot] > uint32_t(item.Name.size())) {
        blank(slot);
        QByteArray folded;
        searchfold::appendName(folded, item.Name);
        std::memcpy(m_text.data() + m_starts[slot], folded.constData(), size_t(folded.size()));
        return;
    }
    if (slot != NoSlot) {
        blank(slot);
        // Only slots given up for a longer name count here; a deleted item keeps its slot, which
        // is written again if the item returns and its name fits.
        m_dead += slotEnd(slot) - m_starts[slot];
    }
    m_slotOf[c] = uint32_t(m_starts.size());
    m_starts.push_back(uint32_t(m_text.size()));
    m_slotCode.push_back(code);
    searchfold::appendName(m_text, item.Name);
    m_text.append(searchfold::Gap);
}

GoodsSearch::Names GoodsSearch::namesContaining(QStringView text, size_t limit) const
{
    Names found;
    const auto needle = searchfold::query(text);
    if (!needle || needle->isEmpty() || limit == 0)
        return found;
    const char* begin = m_text.constData();
    const char* end = begin + m_text.size();
    const char* from = begin;
    while (from < end) {
        const void* hit = memmem(from, size_t(end - from), needle->constData(), size_t(needle->size()));
        if (!hit)
            break;
        // The slot is the last one starting at or before the hit: with starts 0, 5 and 9, a hit at
        // 6 gives upper_bound index 2, so slot 1. A folded query holds no Gap byte, so a hit
        // cannot run across two names.
        const auto at = uint32_t(static_cast<const char*>(hit) - begin);
        const auto slot =
            uint32_t(std::upper_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin() - 1);
        // The scan goes on to one hit past the limit, which is how it knows there are more.
        if (found.codes.size() == limit) {
            found.more = true;
            break;
        }
        found.codes.push_back(m_slotCode[slot]);
        // Skipping the rest of the slot lists a name once even if it contains the text twice.
        from = begin + slotEnd(slot);
    }
    // A moved name lies behind higher codes, so buffer order is not code order.
    std::sort(found.codes.begin(), found.codes.end());
    return found;
}
