#pragma once

#include "store/goods_order.h"

struct AppState;

// The goods list: code, name, quantity, showcase and supplier of every goods item of the current
// category (compared exactly), in code order, then sorted by name; none while no category is current.
GoodsListing goodsListing(const AppState& state);

// Returns once the goods order of the state is made, for tests and benchmarks.
void waitForGoodsOrder(const AppState& state);
