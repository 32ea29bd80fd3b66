#pragma once

#include <QStringList>
#include <vector>

struct AppState;

// The rows of the goods list: code, name, quantity, showcase and supplier of every goods item of the
// current category (compared exactly), in code order, then sorted by name.
std::vector<QStringList> goodsListRows(const AppState& state);

// Returns once the goods order of the state is made, for tests and benchmarks.
void waitForGoodsOrder(const AppState& state);
