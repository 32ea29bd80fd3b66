#pragma once

#include "slip/shop_settings.h"

#include <QDateTime>
#include <memory>

struct Context;
class PrintedPages;
class QPrinter;
struct SoldReceipt;

// Printing the sales slip (товарный чек) of the receipt sold last.
namespace slipprint {

// The slip of a sold receipt, laid out in a form: a table on an A4 or A5 page, or lines on a roll.
std::unique_ptr<PrintedPages> pages(const SoldReceipt& sold, const shopsettings::Requisites& requisites,
                                    const QString& currency, shopsettings::Form form,
                                    const QDateTime& printedAt);

// The slip of the receipt sold last, in the form of the shop's settings, in the print preview, from
// which the user prints it. A message says so when nothing has been sold in this run.
void previewLastSale(Context& context);

// What a sale window calls once its sale is made: with "печатать сразу" set, the slip goes straight
// to the printer of the settings (the system's default when none is set); otherwise as
// previewLastSale. A printer that fails ends with the error box.
void printAfterSale(Context& context);

// Prints the pages on a printer set up for them: its paper is the pages' own. False when the printer
// failed.
bool printOn(QPrinter& printer, PrintedPages& pages);

} // namespace slipprint
