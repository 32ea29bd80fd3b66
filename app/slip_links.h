#pragma once

#include "common/context.h"

class TForm6;

// The receipt window's "Товарный чек…" prints the slip of the receipt sold last.
void linkSlip(Context& context, TForm6& receipt);
