/*
 * Turns what is typed or scanned into a field into a goods code and a quantity, handed to m_named.
 * An event filter sees each key press before the field does; key() uses the timing in m_burst to
 * tell a scan from typing and passes the finished text to enter(). That either takes the row
 * selected in the open list or resolves the text, which may open the list. m_matches holds the
 * codes behind the list's rows and is emptied whenever the list is hidden.
 */
#include "stock/goods_input_line.h"

#include "barcodes/barcode_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "stock/stock_texts.h"
#include "store/app_state.h"
#include "till/till_input.h"
#include "till/till_receipt.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <utility>

namespace {

// True for a key that yields exactly one printable character. Shift is allowed, so capitals count;
// Enter and Tab yield control characters and do not.
bool isTyped(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return text.size() == 1 && text.front().isPrint();
}

// Milliseconds counted from the moment the function is made. Copies of the function share one
// clock, which lives as long as any of them.
std::function<qint64()> steadyTicks()
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [clock] { return clock->elapsed(); };
}

} // namespace

GoodsInputLine::GoodsInputLine(Context& context, QLineEdit& field, const QRect& listGeometry)
    : QObject(&field), m_ctx(context), m_field(field), m_ticks(steadyTicks()),
      m_listHeight(listGeometry.height())
{
    matchModel = new StringGridModel(
        {QStringLiteral("Код"), QStringLiteral("Наименование"), stocktexts::Stock, stocktexts::PurchasePrice},
        this);
    // The list is a child of the field's parent, so listGeometry is in that widget's coordinates
    // and the list can cover the field's neighbours.
    MatchesGrid = windowparts::named(new StringGridView(field.parentWidget()), "MatchesGrid");
    MatchesGrid->setGeometry(listGeometry);
    MatchesGrid->setModel(matchModel);
    // The name column takes what the others leave, less 20 pixels: at a width of 500 it gets 250,
    // and the columns add up to 480.
    setUpGrid(*MatchesGrid, {60, listGeometry.width() - 250, 80, 90}, 22);
    // The keyboard stays with the field; key() moves the selection on the list's behalf.
    MatchesGrid->setFocusPolicy(Qt::NoFocus);
    // A frame of its own, so that the list stands out from what lies under it.
    MatchesGrid->setStyleSheet(QStringLiteral("QTableView { border: 2px solid palette(highlight); }"));
    MatchesGrid->setAccessibleName(QStringLiteral("Найденные товары"));
    MatchesGrid->hide();
    field.installEventFilter(this);
    // textEdited comes only from the user's editing, not from setText(). Edited text no longer
    // matches the list, so the list goes.
    connect(&field, &QLineEdit::textEdited, this, &GoodsInputLine::hideList);
    connect(MatchesGrid, &StringGridView::doubleClickedAnywhere, this,
            [this] { guarded(m_ctx.ui, [&] { enter(); }); });
}

// Text searches use m_search, which is refreshed here, while barcode lookups and the list's cells
// read the application state directly.
void GoodsInputLine::updateGoods()
{
    m_search.update(m_ctx.state.GoodsTable, m_ctx.state.GoodsCount);
}

bool GoodsInputLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_field || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Set only once key() has returned, so a key whose handling ended in an exception does not
    // count as handled.
    bool handled = false;
    guarded(m_ctx.ui, [&] { handled = key(static_cast<QKeyEvent&>(*event)); });
    return handled;
}

bool GoodsInputLine::key(QKeyEvent& key)
{
    const qint64 at = m_ticks();
    if (isTyped(key)) {
        // The filter runs ahead of the field, so the field's text here does not yet include this
        // character. Returning false lets the field insert it.
        m_burst.typed(key.text().front(), at, m_field.text());
        return false;
    }
    const bool enterKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (enterKey || key.key() == Qt::Key_Tab) {
        if (m_burst.endsScan(at)) {
            const ScanBurst done = std::exchange(m_burst, {});
            // A quantity typed before the scan applies to it; anything else typed before gives way to it.
            const tillinput::Parsed withBefore = tillinput::parse(done.textBefore() + done.burst());
            // Comparing with the burst makes sure that the earlier text was used up entirely as
            // the quantity. If any of it ended up in the goods text, only the burst is kept.
            const bool quantityBefore =
                withBefore.entry && withBefore.entry->qtyGiven && withBefore.entry->text == done.burst();
            // Must come before enter(), which would otherwise take the row selected in an open
            // list instead of the scanned code. The setText() below does not hide the list.
            hideList();
            m_field.setText(quantityBefore ? done.textBefore() + done.burst() : done.burst());
            enter(m_field.text(), true);
            return true;
        }
        m_burst.clear();
        // Without a scan, Tab keeps its usual job of moving the focus.
        if (!enterKey)
            return false;
        enter(m_field.text(), false);
        return true;
    }
    m_burst.clear();
    switch (key.key()) {
    case Qt::Key_Escape:
        // Escape first closes the list; without one it goes on to the window.
        if (!MatchesGrid->isVisible())
            return false;
        hideList();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The arrows are consumed even when no list is open; moveInList() then does nothing.
        moveInList(key.key() == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        return false;
    }
}

void GoodsInputLine::enter()
{
    m_burst.clear();
    enter(m_field.text(), false);
}

void GoodsInputLine::enter(const QString& typed, bool scanned)
{
    const tillinput::Parsed parsed = tillinput::parse(typed);
    if (!parsed.entry) {
        m_ctx.ui.message(parsed.problem);
        return;
    }
    const tillinput::Entry& entry = *parsed.entry;
    // Zero tells m_named that no quantity was given.
    const qint32 qty = entry.qtyGiven ? entry.qty : 0;
    if (MatchesGrid->isVisible()) {
        const int row = selectedGridRow(*MatchesGrid);
        // Grid rows count from 1 below the header, while m_matches counts from 0: row 1 is
        // m_matches[0]. A row outside that range falls through to an ordinary search.
        if (row >= 1 && size_t(row) <= m_matches.size()) {
            // Copied out first, because hideList() empties m_matches.
            const qint32 code = m_matches[size_t(row - 1)];
            hideList();
            m_named(code, qty);
            return;
        }
    }
    const AppState& s = m_ctx.state;
    const till::BarcodeLookup lookup = [&s](const QString& code) { return barcodes::lookup(s, code); };
    const till::Resolved r = till::resolve(s, m_search, lookup, entry.text, ListLimit, scanned);
    switch (r.kind) {
    case till::Resolved::Goods:
        hideList();
        m_named(r.code, qty);
        return;
    case till::Resolved::Several:
        showList(r.matches.codes);
        return;
    case till::Resolved::MisreadBarcode:
        // A misread code is removed so that it can be scanned again; text that was merely not
        // found stays for correction.
        m_field.clear();
        m_ctx.ui.message(stocktexts::MisreadBarcode.arg(entry.text));
        return;
    case till::Resolved::UnknownBarcode:
    case till::Resolved::NotFound:
        m_ctx.ui.message(stocktexts::NotFound.arg(entry.text));
        return;
    }
}

// Rows are built in the order of the codes, which is what lets enter() go from a row back to its
// code. Each code is also an index into GoodsTable, so it must lie within that table.
void GoodsInputLine::showList(const std::vector<qint32>& codes)
{
    m_matches = codes;
    std::vector<QStringList> rows;
    rows.reserve(m_matches.size());
    for (const qint32 code : m_matches) {
        const GoodsItem& item = m_ctx.state.GoodsTable[size_t(code)];
        rows.push_back({item.Code, item.Name, item.Qty, item.PurchasePrice});
    }
    matchModel->setRows(std::move(rows));
    // With the first row selected at once, a second Enter takes the first match.
    MatchesGrid->selectionModel()->setCurrentIndex(
        matchModel->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // 22 is the row height given to setUpGrid() and 4 the two 2-pixel borders. With a 24-pixel
    // header, three matches need 24 + 66 + 4 = 94 pixels; beyond m_listHeight the list scrolls.
    const int rowsHeight = MatchesGrid->horizontalHeader()->height() + int(m_matches.size()) * 22 + 4;
    MatchesGrid->setFixedHeight(std::min(m_listHeight, rowsHeight));
    MatchesGrid->show();
    MatchesGrid->raise();
}

void GoodsInputLine::hideList()
{
    m_matches.clear();
    MatchesGrid->hide();
}

void GoodsInputLine::moveInList(int by)
{
    const int rows = int(m_matches.size());
    // An empty list must stop here, as clamp() needs an upper bound no lower than 0.
    if (rows == 0 || !MatchesGrid->isVisible())
        return;
    // Stops at both ends instead of wrapping: with three rows and the last selected, Down gives 3
    // - 1 + 1 = 3, clamped to 2, the same row.
    const int row = std::clamp(selectedGridRow(*MatchesGrid) - 1 + by, 0, rows - 1);
    const QModelIndex index = matchModel->index(row, 0);
    MatchesGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    MatchesGrid->scrollTo(index);
}
