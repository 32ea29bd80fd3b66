#pragma once

#include "store/goods_item.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// The till's search over the names of all goods that are not deleted: the folded names lie in one
// buffer, each in a slot of its own with a gap byte after it, so a query is one scan for a byte string.
//
// The index follows the table by itself: it keeps a copy of every name it folded, which shares the
// table's text buffer, so a name whose buffer is still the copy's is unchanged. New goods are added at
// the end, a deleted item's slot is blanked, a changed name is written over its slot, or into a new
// slot at the end when it no longer fits.
class GoodsSearch
{
public:
    // Takes in what changed in the table since the last call: goods added, renamed, deleted, or a
    // table loaded anew.
    void update(const std::vector<GoodsItem>& table, qint32 goodsCount);

    struct Names
    {
        std::vector<qint32> codes; // in increasing order
        bool more = false;         // more goods matched than were asked for
    };
    // The goods, as of the last update, whose name contains the text, ignoring case and "ё"; at most
    // `limit` of them. An empty text finds nothing.
    Names namesContaining(QStringView text, size_t limit) const;

    // Goods indexed: 0 .. indexed() - 1, the table's codes.
    size_t indexed() const { return m_names.size(); }

private:
    void rebuild(const std::vector<GoodsItem>& table, size_t count);
    void place(qint32 code, const GoodsItem& item);
    void blank(uint32_t slot);
    uint32_t slotEnd(uint32_t slot) const;

    QByteArray m_text;              // the slots, each a folded name and at least one gap byte
    std::vector<uint32_t> m_starts; // where each slot begins, increasing
    std::vector<qint32> m_slotCode; // the code each slot belongs to
    // By code (0 .. indexed - 1): its slot, the name folded into it, whether the item was deleted.
    std::vector<uint32_t> m_slotOf;
    std::vector<QString> m_names;
    std::vector<bool> m_deleted;
    size_t m_dead = 0; // bytes of slots given up for a longer name
};
