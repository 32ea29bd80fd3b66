#pragma once

#include "store/numbers.h"

#include <optional>

// An item's stock at purchase price; nothing when the price or the quantity is not a number.
inline std::optional<double> stockAmount(const QString& purchasePrice, const QString& qty)
{
    const auto price = numbers::parseNumber(purchasePrice);
    const auto count = price ? numbers::parseNumber(qty) : std::nullopt;
    if (!count)
        return std::nullopt;
    return *price * *count;
}
