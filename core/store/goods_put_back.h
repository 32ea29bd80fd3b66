#pragma once

#include "store/goods_item.h"

#include <QtGlobal>
#include <vector>

struct AppState;

namespace goodsputback {

// After a refused change of the goods: the items of the first codes as read (asRead, one for each),
// and, where the codes after them are new items (takeOutNew), the table shortened to before them.
void putBack(AppState& state, const std::vector<qint32>& codes, const std::vector<GoodsItem>& asRead,
             bool takeOutNew);

// Puts the table back so when it goes out of scope before done() is called: on every way out of a
// store's change but its success.
class Guard
{
public:
    Guard(AppState& state, const std::vector<qint32>& codes, const std::vector<GoodsItem>& asRead,
          bool takeOutNew)
        : m_state(state), m_codes(codes), m_asRead(asRead), m_takeOutNew(takeOutNew)
    {
    }
    ~Guard()
    {
        if (m_armed)
            putBack(m_state, m_codes, m_asRead, m_takeOutNew);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    void done() { m_armed = false; }

private:
    AppState& m_state;
    const std::vector<qint32>& m_codes;
    const std::vector<GoodsItem>& m_asRead;
    bool m_takeOutNew;
    bool m_armed = true;
};

} // namespace goodsputback
