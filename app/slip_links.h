#pragma once

#include "common/context.h"

class TForm6;
class TillWindow;

// The receipt window's "Товарный чек…" and the till's "Товарный чек" print the slip of the receipt
// sold last.
void linkSlip(Context& context, TForm6& receipt, TillWindow& till);
