#pragma once

#include "store/goods_item.h"

#include <QtGlobal>
#include <vector>

struct AppState;

namespace goodsputback {

// After a refused change of the goods: the items of the first codes as read (asRead, one for each),
// and the table shortened to before the new items of the codes after them.
void putBack(AppState& state, const std::vector<qint32>& codes, const std::vector<GoodsItem>& asRead);

// Puts the table back so when it goes out of scope before done() is called: on every way out of a
// store's change but its success.
class Guard
{
public:
    Guard(AppState& state, const std::vector<qint32>& codes, const std::vector<GoodsItem>& asRead)
        : m_state(state), m_codes(codes), m_asRead(asRead)
    {
    }
    ~Guard()
    {
        if (m_armed)
            putBack(m_state, m_codes, m_asRead);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    void done() { m_armed = false; }

private:
    AppState& m_state;
    const std::vector<qint32>& m_codes;
    const std::vector<GoodsItem>& m_asRead;
    bool m_armed = true;
};

} // namespace goodsputback
