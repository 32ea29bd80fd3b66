/*
 * Turns a sold receipt into printable pages and sends them to the preview or to a printer. pages()
 * builds the slip's content once and lays it out as roll text or as a sheet with a table.
 * previewLastSale() and printAfterSale() both start from prepare(), which combines the last sale
 * in the application state with shop settings read afresh, so changed settings apply to the next
 * slip.
 */
#include "slip/slip_print.h"

#include "common/context.h"
#include "common/interaction.h"
#include "common/table_pages.h"
#include "slip/roll_pages.h"
#include "slip/sales_slip.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/error.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace slipprint {

namespace {

// A roll printer prints the middle of its paper: 48 of 58 mm, 72 of 80 mm.
std::unique_ptr<PrintedPages> rollPages(const slip::Slip& slip, int chars, double paperMm, double printableMm)
{
    // The same character count must go to both calls: rollText() lays the lines out for it and
    // RollPages sizes the font by it. At 32 characters on 48 mm, one character is 1.5 mm wide.
    return std::make_unique<RollPages>(slip::rollText(slip, chars), chars, paperMm, printableMm);
}

std::unique_ptr<PrintedPages> sheetPages(const slip::Slip& slip, QPageSize::PageSizeId size,
                                         const QDateTime& printedAt)
{
    gridcommands::Heading heading{slip.title, QStringList{slip.date} + slip.requisites, {}};
    // The lines below the table go in printing order: amounts, signature, then the non-fiscal
    // note. All must be added before the heading is moved into the pages.
    for (const auto& [label, amount] : slip.totals)
        heading.totals << label + u' ' + amount;
    heading.totals << slip.position + QStringLiteral(" ____________________ ") + slip.person;
    heading.totals << slip::NotFiscal;
    auto pages = std::make_unique<gridcommands::TablePages>(tabletext::Table{slip.headers, slip.rows},
                                                            std::move(heading), printedAt);
    pages->setPageLayout(QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    return pages;
}

// Null pages mean that there is no sale to print; the printing options are then just defaults.
struct Prepared
{
    std::unique_ptr<PrintedPages> pages;
    shopsettings::Printing printing;
};

Prepared prepare(Context& context)
{
    const AppState& state = context.state;
    // Receipt number 0 stands for no sale yet.
    if (state.lastSold.number == 0)
        return {};
    const shopsettings::Shop shop = shopsettings::read(state.dataDir);
    return {pages(state.lastSold, shop.requisites, state.Currency, shop.printing.form, context.clock.now()),
            shop.printing};
}

} // namespace

std::unique_ptr<PrintedPages> pages(const SoldReceipt& sold, const shopsettings::Requisites& requisites,
                                    const QString& currency, shopsettings::Form form,
                                    const QDateTime& printedAt)
{
    const slip::Slip slip = slip::build(sold, requisites, currency);
    switch (form) {
    case shopsettings::Form::Roll58:
        return rollPages(slip, slip::Roll58Chars, 58, 48);
    case shopsettings::Form::Roll80:
        return rollPages(slip, slip::Roll80Chars, 80, 72);
    case shopsettings::Form::A4:
        return sheetPages(slip, QPageSize::A4, printedAt);
    case shopsettings::Form::A5:
        // A5 leaves the switch for the final return, so a form value outside the four cases also
        // gives an A5 sheet.
        break;
    }
    return sheetPages(slip, QPageSize::A5, printedAt);
}

void previewLastSale(Context& context)
{
    const Prepared prepared = prepare(context);
    if (!prepared.pages) {
        context.ui.message(QStringLiteral("Товарный чек печатается по проданному чеку, а в этом сеансе ещё "
                                          "ничего не продано."));
        return;
    }
    context.ui.printPreview(*prepared.pages);
}

void printAfterSale(Context& context)
{
    const Prepared prepared = prepare(context);
    // With nothing sold this path is taken too, and previewLastSale() shows the message. It
    // prepares the slip again instead of using this one.
    if (!prepared.pages || !prepared.printing.printAtOnce) {
        previewLastSale(context);
        return;
    }
    const QString name = prepared.printing.printer;
    // Checked up front because setPrinterName() returns nothing that would tell of an unknown
    // name.
    if (!name.isEmpty() && QPrinterInfo::printerInfo(name).isNull())
        throw SkladixError(
            QStringLiteral("Товарный чек не напечатан: принтер «%1» не найден. Выберите принтер "
                           "в окне «Реквизиты магазина»")
                .arg(name));
    QPrinter printer(QPrinter::HighResolution);
    // An empty name is not passed on: QPrinter starts on the system's default printer, whereas
    // setting an empty name would switch it to PDF output.
    if (!name.isEmpty())
        printer.setPrinterName(name);
    if (!printOn(printer, *prepared.pages))
        throw SkladixError(QStringLiteral("Товарный чек не напечатан: принтер «%1» не принял задание")
                               .arg(printer.printerName()));
}

bool printOn(QPrinter& printer, PrintedPages& pages)
{
    // Must precede the painting. A roll's page height depends on its number of lines, so the paper
    // size differs from slip to slip.
    printer.setPageLayout(pages.pageLayout());
    return printPages(printer, pages, nullptr);
}

} // namespace slipprint
