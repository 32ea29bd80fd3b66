#pragma once

#include "store/goods_item.h"

#include <functional>
#include <initializer_list>
#include <vector>

// At start-up the goods file may still be read on worker threads while the main window is shown.
// The table and its count wait for that read to end at their first use, so nothing ever sees half
// a table: the read puts its items in place, or leaves the state as a failed read does.
class GoodsReadGate
{
public:
    // The read in progress: `settle` waits for it and puts its result in place, once.
    void begin(std::function<void()> settle);
    bool pending() const { return bool(m_settle); }
    void await()
    {
        if (m_settle)
            settle();
    }

private:
    void settle();
    std::function<void()> m_settle;
};

// GoodsTable: the items, index 0 an empty entry that is never a goods item.
class GoodsTableValue
{
public:
    using Items = std::vector<GoodsItem>;
    using value_type = GoodsItem;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;
    explicit GoodsTableValue(GoodsReadGate& gate) : m_gate(gate), m_items(1) {}
    GoodsTableValue(const GoodsTableValue&) = delete;
    GoodsTableValue& operator=(const GoodsTableValue&) = delete;
    GoodsTableValue& operator=(Items replaced)
    {
        items() = std::move(replaced);
        return *this;
    }

    Items& items()
    {
        m_gate.await();
        return m_items;
    }
    const Items& items() const
    {
        m_gate.await();
        return m_items;
    }
    operator Items&() { return items(); }
    operator const Items&() const { return items(); }

    GoodsItem& operator[](size_t i) { return items()[i]; }
    const GoodsItem& operator[](size_t i) const { return items()[i]; }
    size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    Items::iterator begin() { return items().begin(); }
    Items::iterator end() { return items().end(); }
    Items::const_iterator begin() const { return items().begin(); }
    Items::const_iterator end() const { return items().end(); }
    GoodsItem& front() { return items().front(); }
    const GoodsItem& front() const { return items().front(); }
    GoodsItem& back() { return items().back(); }
    const GoodsItem& back() const { return items().back(); }
    GoodsItem* data() { return items().data(); }
    const GoodsItem* data() const { return items().data(); }
    void resize(size_t n) { items().resize(n); }
    void resize(size_t n, const GoodsItem& item) { items().resize(n, item); }
    void reserve(size_t n) { items().reserve(n); }
    size_t capacity() const { return items().capacity(); }
    void assign(size_t n, const GoodsItem& item) { items().assign(n, item); }
    void assign(std::initializer_list<GoodsItem> list) { items().assign(list); }
    void clear() { items().clear(); }
    void swap(Items& other) { items().swap(other); }
    void push_back(const GoodsItem& item) { items().push_back(item); }
    void push_back(GoodsItem&& item) { items().push_back(std::move(item)); }
    template <typename... Args> GoodsItem& emplace_back(Args&&... args)
    {
        return items().emplace_back(std::forward<Args>(args)...);
    }
    template <typename... Args> Items::iterator insert(Items::const_iterator at, Args&&... args)
    {
        return items().insert(at, std::forward<Args>(args)...);
    }
    Items::iterator erase(Items::const_iterator from, Items::const_iterator to)
    {
        return items().erase(from, to);
    }

    friend bool operator==(const GoodsTableValue& table, const Items& items)
    {
        return table.items() == items;
    }

private:
    GoodsReadGate& m_gate;
    Items m_items;
};

// GoodsCount: the code the next new item receives, the table's length.
class GoodsCountValue
{
public:
    GoodsCountValue(GoodsReadGate& gate, qint32 start) : m_gate(gate), m_value(start) {}
    GoodsCountValue(const GoodsCountValue&) = delete;

    qint32& value()
    {
        m_gate.await();
        return m_value;
    }
    qint32 value() const
    {
        m_gate.await();
        return m_value;
    }
    operator qint32() const { return value(); }
    GoodsCountValue& operator=(qint32 count)
    {
        value() = count;
        return *this;
    }
    GoodsCountValue& operator=(const GoodsCountValue& other) { return *this = qint32(other); }
    GoodsCountValue& operator++()
    {
        ++value();
        return *this;
    }
    GoodsCountValue& operator--()
    {
        --value();
        return *this;
    }
    qint32 operator++(int) { return value()++; }
    qint32 operator--(int) { return value()--; }
    GoodsCountValue& operator+=(qint32 n)
    {
        value() += n;
        return *this;
    }
    GoodsCountValue& operator-=(qint32 n)
    {
        value() -= n;
        return *this;
    }

private:
    GoodsReadGate& m_gate;
    qint32 m_value;
};
