#pragma once

#include "store/goods_item.h"
#include "store/goods_record.h"

#include <vector>

// Fills one field of many goods from their records, sharing a text that repeats (a category, a price,
// a supplier) among every item that holds it instead of each keeping a copy. The map stops growing at
// a bound, so that a field whose texts never repeat costs little beside the texts.
class FieldTexts
{
public:
    FieldTexts(const goodsrecord::Field& field, qsizetype maxTexts);

    // Sets the field's slot of items[0] to items[count - 1] from as many records one after the other,
    // to the text textfield::read gives.
    void fill(const char* records, qsizetype count, GoodsItem* items);

private:
    struct Key
    {
        // The length and the first seven characters: the whole key of a short field, which a price,
        // a quantity or a minimum stock is. 0 for no text.
        quint64 head = 0;
        quint32 hash = 0;
        quint32 text = 0; // the index of the text plus one once found; 0 before, or for a new text
    };
    struct Text
    {
        quint64 head;
        QString text;
    };
    // The texts lie one after the other; the slots, twice as many, only point at them.
    struct Slot
    {
        quint32 hash = 0;
        quint32 text = 0; // the index of the text plus one; 0 for a free slot
    };

    Key key(const char* field) const;
    // The slot of the field's text, or the free slot where it belongs.
    Slot& find(const char* field, const Key& key);
    void grow();

    goodsrecord::Field m_field;
    qsizetype m_maxTexts;
    std::vector<Slot> m_slots;
    std::vector<Text> m_texts;
    // Of a field longer than a head, each text's bytes as the record held them, at the field's
    // width apart: equal bytes are an equal text, told without decoding.
    std::vector<char> m_bytes;
    std::vector<Key> m_keys; // of the records being filled
};
