#include "store/field_texts.h"

#include "store/text_field.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int HeadChars = 7;

} // namespace

FieldTexts::FieldTexts(const goodsrecord::Field& field, qsizetype maxTexts)
    : m_field(field), m_maxTexts(std::min<qsizetype>(maxTexts, std::numeric_limits<quint32>::max() / 4)),
      m_slots(64)
{
    // Reserved, not touched: only the entries used take memory, and the texts never move to grow.
    m_texts.reserve(size_t(m_maxTexts));
    if (m_field.chars() > HeadChars)
        m_bytes.reserve(size_t(m_maxTexts) * size_t(m_field.chars()));
}

FieldTexts::Key FieldTexts::key(const char* field) const
{
    const int n = std::min<int>(static_cast<unsigned char>(field[0]), m_field.chars());
    Key key{quint64(n), 0};
    for (int i = 0; i < std::min(n, HeadChars); ++i)
        key.head |= quint64(static_cast<unsigned char>(field[1 + i])) << (8 * (i + 1));
    key.hash = quint32(n <= HeadChars ? qHash(key.head) : qHashBits(field + 1, size_t(n)));
    return key;
}

FieldTexts::Slot& FieldTexts::find(const char* field, const Key& key)
{
    const int n = int(key.head & 0xFF);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.text == 0)
            return slot;
        if (slot.hash != key.hash)
            continue;
        const Text& known = m_texts[slot.text - 1];
        if (known.head == key.head &&
            (n <= HeadChars ||
             std::memcmp(field + 1, m_bytes.data() + size_t(slot.text - 1) * size_t(m_field.chars()),
                         size_t(n)) == 0))
            return slot;
    }
}

void FieldTexts::fill(const char* records, qsizetype count, GoodsItem* items)
{
    // A text shared by many items lies anywhere in memory, and so do its slot and its entry in a
    // large map: each is fetched for a run of records before any is used, rather than waited for one
    // by one.
    const auto field = [&](qsizetype r) { return records + r * goodsrecord::Size + m_field.offset; };
    m_keys.resize(size_t(count));
    for (qsizetype r = 0; r < count; ++r) {
        m_keys[size_t(r)] = key(field(r));
        __builtin_prefetch(&m_slots[m_keys[size_t(r)].hash & (m_slots.size() - 1)]);
    }
    for (qsizetype r = 0; r < count; ++r) {
        const Slot& slot = m_slots[m_keys[size_t(r)].hash & (m_slots.size() - 1)];
        if (slot.text != 0)
            __builtin_prefetch(&m_texts[slot.text - 1]);
    }
    // A text found stays where it is; one not found may be added by an earlier record of the run.
    for (qsizetype r = 0; r < count; ++r) {
        Key& k = m_keys[size_t(r)];
        if (k.head == 0)
            continue;
        k.text = find(field(r), k).text;
        if (k.text != 0)
            __builtin_prefetch(m_texts[k.text - 1].text.constData(), 1);
    }
    for (qsizetype r = 0; r < count; ++r) {
        const Key& k = m_keys[size_t(r)];
        QString& target = items[r].*m_field.slot;
        if (k.head == 0) {
            target = textfield::read(field(r), m_field.width);
            continue;
        }
        if (k.text != 0) {
            target = QString(m_texts[k.text - 1].text); // shares the stored text, no deep copy
            continue;
        }
        Slot& slot = find(field(r), k);
        if (slot.text != 0) {
            target = QString(m_texts[slot.text - 1].text);
            continue;
        }
        target = textfield::read(field(r), m_field.width);
        if (qsizetype(m_texts.size()) < m_maxTexts) {
            m_texts.push_back({k.head, target});
            if (m_field.chars() > HeadChars)
                m_bytes.insert(m_bytes.end(), field(r) + 1, field(r) + 1 + m_field.chars());
            slot = {k.hash, quint32(m_texts.size())};
            if (m_texts.size() * 2 > m_slots.size())
                grow();
        }
    }
}

void FieldTexts::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.text == 0)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].text != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
