// The main window's barcode and price label commands, on the goods chosen in the list.

#include "app/main_window.h"
#include "barcodes/barcodes_window.h"
#include "barcodes/label_sheet_dialog.h"
#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/interaction.h"
#include "store/app_state.h"
#include "store/numbers.h"

namespace {

// The codes of a table's rows, as the code column shows them.
std::vector<qint32> codesOf(const tabletext::Table& table)
{
    std::vector<qint32> codes;
    codes.reserve(table.rows.size());
    for (const QStringList& row : table.rows) {
        if (const auto code = numbers::parseWhole(row.value(0)); code && *code > 0)
            codes.push_back(*code);
    }
    return codes;
}

} // namespace

void TForm1::barcodesClick()
{
    const AppState& s = m_ctx.state;
    const auto code = s.SelectedRow > 0 ? numbers::parseWhole(selectedRowCodeText()) : std::nullopt;
    if (!code || *code < 1 || *code >= s.GoodsCount) {
        m_ctx.ui.message(QStringLiteral("Выберите товар в списке"));
        return;
    }
    BarcodesWindow window(m_ctx, this);
    window.openFor(*code);
}

void TForm1::labelsClick()
{
    const tabletext::Table shown = gridcommands::table(*StringGrid1);
    if (shown.rows.empty()) {
        m_ctx.ui.message(QStringLiteral("Нет товаров для ценников"));
        return;
    }
    // With no rows chosen, the selection gives the whole list.
    std::vector<qint32> chosen = codesOf(gridcommands::selectedRows(*StringGrid1));
    std::vector<qint32> category = codesOf(shown);
    if (chosen.size() == category.size())
        chosen.clear();
    LabelSheetDialog dialog(m_ctx, this);
    dialog.openFor(std::move(chosen), std::move(category), m_ctx.state.CurrentCategory, dateText());
}
