#include "store/goods_table.h"

#include <utility>

void GoodsReadGate::begin(std::function<void()> settle)
{
    await();
    m_settle = std::move(settle);
}

void GoodsReadGate::settle()
{
    // Taken first: what the settling does with the table must not wait for itself.
    const std::function<void()> settle = std::exchange(m_settle, {});
    settle();
}
