#pragma once

class QLineEdit;

// The key filter of a price field: a full stop becomes a comma; digits, the comma, the minus sign,
// Backspace and Enter pass, every other typed character is dropped. Pasted or dropped text is
// filtered the same way.
void installPriceFilter(QLineEdit& edit);
