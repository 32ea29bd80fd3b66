/*
 * Runs the cashier's window, where goods are typed or scanned into one line and sold. Keys from
 * the two input fields pass through eventFilter, which tries the command keys first and then
 * collects quick runs of characters in a ScanBurst, to tell a scanner from a hand. Both ways end
 * in enter, which finds the goods and adds them to the receipt in the shared AppState. The window
 * keeps no receipt of its own: after a change refresh redraws it from the state, and signals tell
 * the rest of the program. m_matches and m_listChosen describe the list of found goods laid over
 * the receipt.
 */
#include "till/till_window.h"

#include "barcodes/barcode_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/key_filters.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "sales/receipt_commit.h"
#include "sales/receipt_totals.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/numbers.h"
#include "till/goods_choice_dialog.h"
#include "till/till_input.h"
#include "till/till_texts.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace {

using windowparts::label;
using windowparts::named;

QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry, const char* name)
{
    QPushButton* b = windowparts::button(parent, text, geometry, name, windowparts::EnterPresses::Nothing);
    // The focus stays in the input line: every button has its key.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Changes a copy of the widget's present font, so the family stays as it was.
void setPixelFont(QWidget* w, int pixels, bool bold)
{
    QFont f = w->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    w->setFont(f);
}

// Accepts a key that gives exactly one printable character. Enter, Tab and Backspace give control
// characters and the arrows give no text, so they do not count as typed; Shift is allowed, while
// Ctrl, Alt and Meta mark shortcuts.
bool isTyped(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return text.size() == 1 && text.front().isPrint();
}

// Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter).
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Gives milliseconds since the window was built. An elapsed timer is used because the gaps between
// keys must not jump when the system time is set. The timer is held by a shared pointer, so copies
// of the function go on reading the same one.
std::function<qint64()> steadyTicks()
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [clock] { return clock->elapsed(); };
}

} // namespace

TillWindow::TillWindow(Context& context, QWidget* parent)
    : QDialog(parent), m_ctx(context), m_ticks(steadyTicks())
{
    setObjectName(QStringLiteral("TillWindow"));
    setWindowTitle(tilltexts::Title);
    windowparts::setFixed(*this, 760, 548);

    QLabel* caption = label(this, tilltexts::InputCaption, {8, 8, 744, 18});
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setGeometry(8, 28, 744, 32);
    setPixelFont(Edit1, 18, false);
    caption->setBuddy(Edit1);
    Edit1->installEventFilter(this);

    receiptModel = new StringGridModel(
        {tilltexts::Code, tilltexts::Name, tilltexts::Qty, tilltexts::Price, tilltexts::Sum}, this);
    receiptModel->showNoRowWhenEmpty();
    StringGrid1 = named(new StringGridView(this), "StringGrid1");
    StringGrid1->setGeometry(8, 68, 744, 324);
    StringGrid1->setModel(receiptModel);
    setUpGrid(*StringGrid1, {64, 388, 80, 96, 96}, 22);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    StringGrid1->setAccessibleName(QStringLiteral("Чек"));

    // The goods that match lie over the receipt, right below the input line.
    matchModel =
        new StringGridModel({tilltexts::Code, tilltexts::Name, tilltexts::Stock, tilltexts::Price}, this);
    matchModel->showNoRowWhenEmpty();
    StringGrid2 = named(new StringGridView(this), "StringGrid2");
    StringGrid2->setGeometry(8, 60, 744, 256);
    StringGrid2->setModel(matchModel);
    setUpGrid(*StringGrid2, {64, 468, 90, 100}, 22);
    StringGrid2->setFocusPolicy(Qt::NoFocus);
    // A frame of its own, so that the list stands out from the receipt under it.
    StringGrid2->setStyleSheet(QStringLiteral("QTableView { border: 2px solid palette(highlight); }"));
    StringGrid2->setAccessibleName(QStringLiteral("Найденные товары"));
    StringGrid2->hide();
    Label1 = label(this, QString(), {8, 316, 744, 20}, "Label1");
    // Without a filled background the receipt under the label would show through its text.
    Label1->setAutoFillBackground(true);
    Label1->hide();

    label(this, tilltexts::Total, {8, 408, 64, 24});
    Label2 = label(this, QString(), {72, 400, 300, 36}, "Label2");
    setPixelFont(Label2, 28, true);
    Label2->setStyleSheet(QStringLiteral("color: red"));

    QLabel* received = label(this, tilltexts::Received, {8, 448, 176, 20});
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setGeometry(184, 444, 120, 26);
    setPixelFont(Edit2, 16, false);
    received->setBuddy(Edit2);
    KeyFilter::install(*Edit2, KeyFilter::Price);
    // Qt calls the filter installed last first, so the window sees a key ahead of any filter
    // KeyFilter::install has put on the field.
    Edit2->installEventFilter(this);
    label(this, tilltexts::Change, {8, 484, 176, 20});
    Label3 = label(this, QString(), {184, 478, 200, 28}, "Label3");
    setPixelFont(Label3, 20, true);
    Label4 = label(this, QString(), {8, 514, 744, 26}, "Label4");
    setPixelFont(Label4, 16, true);

    BitBtn2 = button(this, tilltexts::Quantity, {392, 400, 176, 32}, "BitBtn2");
    BitBtn2->setToolTip(tilltexts::QuantityHint);
    BitBtn3 = button(this, tilltexts::RemoveLine, {392, 438, 176, 32}, "BitBtn3");
    BitBtn4 = button(this, tilltexts::CancelReceipt, {392, 476, 176, 32}, "BitBtn4");
    BitBtn1 = button(this, tilltexts::Sell, {576, 400, 176, 70}, "BitBtn1");
    setPixelFont(BitBtn1, 18, true);
    BitBtn5 = button(this, tilltexts::Slip, {576, 476, 176, 32}, "BitBtn5");
    BitBtn5->setEnabled(false);

    m_pause = new QTimer(this);
    // Each start of a running timer begins the wait anew, so paused comes once after the last key
    // and not once for each key.
    m_pause->setSingleShot(true);
    m_pause->setInterval(int(ScanBurst::Pause));

    const auto on = [this](auto* sender, auto signal, void (TillWindow::*handler)()) {
        connectGuarded(this, m_ctx.ui, sender, signal, handler);
    };
    // textEdited comes only from the user's own editing, so filling or clearing the line in code
    // does not open the list. inputKey has already set m_listDeferred for this key, since the
    // event filter runs before the line changes.
    connect(Edit1, &QLineEdit::textEdited, this,
            [this] { guarded(m_ctx.ui, [&] { m_listDeferred ? hideMatches() : showMatches(); }); });
    on(Edit2, &QLineEdit::textChanged, &TillWindow::receivedChanged);
    on(m_pause, &QTimer::timeout, &TillWindow::paused);
    on(BitBtn1, &QPushButton::clicked, &TillWindow::sell);
    on(BitBtn2, &QPushButton::clicked, &TillWindow::changeQuantity);
    on(BitBtn3, &QPushButton::clicked, &TillWindow::removeLine);
    on(BitBtn4, &QPushButton::clicked, &TillWindow::cancelReceipt);
    on(BitBtn5, &QPushButton::clicked, &TillWindow::printSlip);
    connect(StringGrid2, &StringGridView::doubleClickedAnywhere, this, [this] {
        // Marks the row as chosen, so that enter takes it and does not look up the typed text
        // again.
        m_listChosen = true;
        guarded(m_ctx.ui, [&] { enter(Edit1->text()); });
    });
}

// The window is not modal, so the other windows stay usable beside it. refresh is called directly
// because a window that is already active gets no activation event.
void TillWindow::openBeside()
{
    setModal(false);
    show();
    raise();
    activateWindow();
    refresh();
    Edit1->setFocus();
}

bool TillWindow::event(QEvent* event)
{
    // The receipt may have changed in "Чек" meanwhile, and the goods in the main window.
    if (event->type() == QEvent::WindowActivate)
        guarded(m_ctx.ui, [&] { refresh(); });
    return QDialog::event(event);
}

// Escape and the close button both come here. Stopping the timer keeps paused from running after
// the window is closed. The receipt stays in the state, and the signal tells whether it still has
// lines.
void TillWindow::reject()
{
    m_pause->stop();
    emit receiptLeft(!m_ctx.state.Receipt.empty());
    QDialog::reject();
}

void TillWindow::refresh()
{
    const AppState& s = m_ctx.state;
    // This till changes the goods only while another window is active, and the till is refreshed
    // when it is activated again; other tills' changes come by goodsChanged.
    m_search.update(s.GoodsTable, s.GoodsCount);
    // Read before the rows are replaced, as the selection belongs to the old rows.
    const size_t current = currentLine();
    std::vector<QStringList> rows;
    rows.reserve(s.Receipt.size());
    for (const ReceiptLine& line : s.Receipt)
        rows.push_back({line.Code, line.Name, line.Qty, line.Price, line.Sum});
    receiptModel->setRows(std::move(rows));
    setCurrentLine(std::min(current, s.Receipt.empty() ? 0 : s.Receipt.size() - 1));
    // As in "Чек", the amount received starts at the total; it is kept while the total stays.
    const QString total = numbers::general(receipt::total(s.Receipt));
    // Label2 still shows the total of the last refresh and so serves for the comparison. With a
    // total of 150 and 200 typed as received, the 200 stays through a refresh; once the total
    // becomes 180, the field is set to 180.
    if (total != Label2->text() || Edit2->text().isEmpty()) {
        // Blocked because the change is worked out once below, after both the total and the amount
        // are in place.
        const QSignalBlocker quiet(Edit2);
        Label2->setText(total);
        Edit2->setText(total);
    }
    Label3->setText(receipt::changeText(Edit2->text(), Label2->text()));
}

// Does nothing while the window is hidden, since openBeside refreshes the search anyway. With no
// list open, updating the search is enough.
void TillWindow::goodsChanged()
{
    if (!isVisible())
        return;
    const AppState& s = m_ctx.state;
    m_search.update(s.GoodsTable, s.GoodsCount);
    if (m_matches.empty())
        return;
    // The list keeps the row the cashier moved to.
    const int row = StringGrid2->currentIndex().row();
    // showMatches goes back to the first row and clears the mark, so both have to be read before
    // it.
    const bool chosen = m_listChosen;
    showMatches();
    if (row > 0 && row < matchModel->rowCount()) {
        StringGrid2->selectionModel()->setCurrentIndex(
            matchModel->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_listChosen = chosen;
    }
}

// Counts from 0, where the grid counts its rows from 1. It also gives 0 when nothing is selected,
// so callers that change or move along lines check first that the receipt is not empty.
size_t TillWindow::currentLine() const
{
    const int row = selectedGridRow(*StringGrid1);
    return row >= 1 ? size_t(row - 1) : 0;
}

// A line beyond the rows is ignored, which covers an empty receipt. It looks at the model's rows,
// so after a change of the receipt refresh has to come first.
void TillWindow::setCurrentLine(size_t line)
{
    if (line >= size_t(receiptModel->rows().size()))
        return;
    const QModelIndex index = receiptModel->index(int(line), 0);
    StringGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    StringGrid1->scrollTo(index);
}

void TillWindow::receivedChanged()
{
    Label3->setText(receipt::changeText(Edit2->text(), Label2->text()));
}

bool TillWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto& key = static_cast<QKeyEvent&>(*event);
    bool handled = false;
    guarded(m_ctx.ui, [&] {
        // Command keys come first, so they work in both fields whatever has been typed. That is
        // enough for the window, as its buttons and grids do not take the focus.
        if (commandKey(key.key()))
            handled = true;
        else if (watched == Edit1)
            handled = inputKey(key);
        else if (watched == Edit2)
            handled = receivedKey(key);
    });
    return handled;
}

// A command key counts as handled even when its command has nothing to do, as F11 before the first
// sale.
bool TillWindow::commandKey(int key)
{
    switch (key) {
    case Qt::Key_F4:
        changeQuantity();
        return true;
    case Qt::Key_F5:
        Edit2->setFocus();
        Edit2->selectAll();
        return true;
    case Qt::Key_F8:
        removeLine();
        return true;
    case Qt::Key_F9:
        cancelReceipt();
        return true;
    case Qt::Key_F11:
        if (BitBtn5->isEnabled())
            printSlip();
        return true;
    case Qt::Key_F12:
        sell();
        return true;
    default:
        return false;
    }
}

bool TillWindow::inputKey(QKeyEvent& key)
{
    const qint64 at = now();
    if (isTyped(key)) {
        // The key has not reached the line yet, so the text passed is what stood there before it.
        // That is how a scan can later be told from what was typed ahead of it.
        m_inputBurst.typed(key.text().front(), at, Edit1->text());
        // Keys as fast as a scanner's are listed once they pause: a search a key would hold the scan up.
        m_listDeferred = m_inputBurst.burst().size() >= 2;
        // With one character in the burst the list opens at once; from the second on it waits for
        // this timer. Returning false lets the character go into the line.
        m_pause->start();
        return false;
    }
    // Scanners can be set to end a code with Enter or with Tab, so both may finish a scan. If the
    // burst is no scan, Tab keeps its usual meaning and Enter looks up the typed text.
    if (isEnter(key.key()) || key.key() == Qt::Key_Tab) {
        if (m_inputBurst.endsScan(at)) {
            // The burst is moved out first because scanned clears both members, while the texts
            // handed to it must stay alive.
            const ScanBurst done = std::exchange(m_inputBurst, {});
            scanned(done.burst(), done.textBefore());
            return true;
        }
        m_inputBurst.clear();
        if (key.key() == Qt::Key_Tab)
            return false;
        enter(Edit1->text());
        return true;
    }
    // Any other key, such as Backspace or an arrow, breaks the run, so characters around it are
    // not joined into one code.
    m_inputBurst.clear();
    switch (key.key()) {
    case Qt::Key_Escape:
        // Escape first clears what was typed; on an empty line it closes the till.
        if (Edit1->text().isEmpty() && !StringGrid2->isVisible())
            return false;
        // Clearing in code does not send textEdited, so the list has to be hidden separately.
        Edit1->clear();
        hideMatches();
        return true;
    // The arrows serve the list of found goods while it is open, and the lines of the receipt
    // otherwise.
    case Qt::Key_Up:
        StringGrid2->isVisible() ? moveInList(-1) : moveInReceipt(-1);
        return true;
    case Qt::Key_Down:
        StringGrid2->isVisible() ? moveInList(1) : moveInReceipt(1);
        return true;
    default:
        return false;
    }
}

// Catches a scan made while the focus is in the amount received. If 500 stood there, the scanned
// digits are taken out again, the 500 is put back, and the code is handled as if scanned into the
// input line. Enter pressed by hand just returns the focus there.
bool TillWindow::receivedKey(QKeyEvent& key)
{
    const qint64 at = now();
    if (isTyped(key)) {
        m_receivedBurst.typed(key.text().front(), at, Edit2->text());
        m_pause->start();
        return false;
    }
    if (isEnter(key.key()) || key.key() == Qt::Key_Tab) {
        if (m_receivedBurst.endsScan(at)) {
            const ScanBurst done = std::exchange(m_receivedBurst, {});
            Edit2->setText(done.textBefore());
            // No text is passed as typed before the scan, because an amount of money is not a
            // quantity of goods.
            scanned(done.burst(), {});
            return true;
        }
        m_receivedBurst.clear();
        if (key.key() == Qt::Key_Tab)
            return false;
        Edit1->setFocus();
        return true;
    }
    m_receivedBurst.clear();
    return false;
}

// Finishes what the keys left open once they pause. A quick run that is no scan gets its delayed
// list now, and a scan that no Enter or Tab has ended is entered here.
void TillWindow::paused()
{
    const qint64 at = now();
    if (m_listDeferred && !m_inputBurst.isScan()) {
        m_listDeferred = false;
        showMatches();
    }
    for (ScanBurst* burst : {&m_inputBurst, &m_receivedBurst}) {
        if (!burst->isScan())
            continue;
        // The timer and the keys run on the same clock only roughly: the pause counts by the ticks.
        if (at - burst->lastAt() < ScanBurst::Pause) {
            // The timer came early by the ticks, so it is started again, and the other burst is
            // still looked at in this pass.
            m_pause->start();
            continue;
        }
        const ScanBurst done = std::exchange(*burst, {});
        if (burst == &m_receivedBurst) {
            Edit2->setText(done.textBefore());
            scanned(done.burst(), {});
        } else {
            scanned(done.burst(), done.textBefore());
        }
        // One scan is handled at a time: scanned has just cleared both bursts, so nothing is left
        // for the loop.
        return;
    }
}

// The single way in for scanned codes, whichever field had the focus. The bursts, the delayed list
// and the timer are reset first, so that paused cannot enter the same scan again.
void TillWindow::scanned(const QString& code, const QString& before)
{
    m_inputBurst.clear();
    m_receivedBurst.clear();
    m_listDeferred = false;
    m_pause->stop();
    // A quantity typed before the scan applies to it; anything else typed before gives way to it.
    const tillinput::Parsed withBefore = tillinput::parse(before + code);
    const bool quantityBefore =
        withBefore.entry && withBefore.entry->qtyGiven && withBefore.entry->text == code;
    // A row chosen in an open list must not win over the code just scanned.
    m_listChosen = false;
    Edit1->setText(quantityBefore ? before + code : code);
    Edit1->setFocus();
    enter(Edit1->text(), true);
}

till::BarcodeLookup TillWindow::barcodeLookup() const
{
    // Holds a reference to the state, so each call sees the present barcodes, and the function
    // must not outlive the state.
    return [&state = m_ctx.state](const QString& code) { return barcodes::lookup(state, code); };
}

// Turns the text into goods on the receipt. A text that cannot be parsed gives its own message; a
// quantity with nothing after it is ignored until the goods follow.
void TillWindow::enter(const QString& typed, bool fromScanner)
{
    const tillinput::Parsed parsed = tillinput::parse(typed);
    if (!parsed.entry) {
        m_ctx.ui.message(parsed.problem);
        return;
    }
    const tillinput::Entry& entry = *parsed.entry;
    if (entry.text.isEmpty())
        return;
    // The highlighted row counts only if it was chosen, by an arrow, a double click or an earlier
    // Enter. Otherwise the highlight is just the first match, and the text itself is resolved, so
    // a full code is not replaced by whatever heads the list.
    if (m_listChosen && StringGrid2->isVisible()) {
        const int row = selectedGridRow(*StringGrid2);
        if (row >= 1 && size_t(row) <= m_matches.size()) {
            addGoods(m_matches[size_t(row - 1)], entry.qty);
            return;
        }
    }
    const till::Resolved r =
        till::resolve(m_ctx.state, m_search, barcodeLookup(), entry.text, ListLimit, fromScanner);
    switch (r.kind) {
    case till::Resolved::Goods:
        addGoods(r.code, entry.qty);
        return;
    case till::Resolved::Several:
        showMatches();
        // Set after showMatches, which clears it. The first Enter thus opens the list, and a
        // second one takes the highlighted row.
        m_listChosen = true;
        return;
    case till::Resolved::UnknownBarcode:
        unknownBarcode(entry.text, entry.qty);
        return;
    case till::Resolved::MisreadBarcode:
        // A misread code is of no use, so the line is emptied for scanning again; a text that was
        // not found stays below to be corrected. The message can still name the code, as entry
        // belongs to the parsed copy and not to the line.
        Edit1->clear();
        hideMatches();
        m_ctx.ui.message(tilltexts::MisreadBarcode.arg(entry.text));
        return;
    case till::Resolved::NotFound:
        m_ctx.ui.message(tilltexts::NotFound.arg(entry.text));
        return;
    }
}

// Takes the code by value, as it may come from m_matches, which hideMatches empties. The new line
// is made current only after refresh, when the grid has a row for it. Label4 is cleared because
// its text belongs to the previous action.
void TillWindow::addGoods(qint32 code, qint32 qty)
{
    const size_t line = till::addGoods(m_ctx.state, code, qty, priceType());
    Edit1->clear();
    hideMatches();
    Label4->clear();
    refresh();
    setCurrentLine(line);
    emit receiptChanged();
}

void TillWindow::unknownBarcode(const QString& barcode, qint32 qty)
{
    // Emptied before the question, so the barcode is gone from the line whichever way the dialogs
    // end.
    Edit1->clear();
    hideMatches();
    if (!m_ctx.ui.confirm(tilltexts::AttachBarcode.arg(barcode)))
        return;
    GoodsChoiceDialog choice(m_ctx, m_search, tilltexts::ChoiceTitle.arg(barcode), this);
    m_ctx.ui.showModal(choice);
    // 0 means the dialog was closed without a choice; then nothing is attached and nothing is
    // added.
    if (choice.chosen() == 0)
        return;
    // A problem comes back as a text to show, and the goods are then not added either.
    if (const auto problem = barcodes::attach(m_ctx.state, choice.chosen(), barcode)) {
        m_ctx.ui.message(*problem);
        return;
    }
    addGoods(choice.chosen(), qty);
    // Set after addGoods, which clears this label. Both values go into one arg call, so a "%1" or
    // "%2" inside a goods name is not taken for a place to fill.
    Label4->setText(tilltexts::Attached.arg(barcode, m_ctx.state.item(choice.chosen()).Name));
}

// Searches only for the part after the quantity: for "3*tea" it looks for "tea". It always starts
// at the first row with nothing chosen, so callers that want a row to count set m_listChosen
// afterwards.
void TillWindow::showMatches()
{
    m_listChosen = false;
    const tillinput::Parsed parsed = tillinput::parse(Edit1->text());
    const QString text = parsed.entry ? parsed.entry->text : QString();
    const till::Matches found = till::find(m_ctx.state, m_search, barcodeLookup(), text, ListLimit);
    if (found.codes.empty()) {
        hideMatches();
        return;
    }
    m_matches = found.codes;
    std::vector<QStringList> rows;
    rows.reserve(m_matches.size());
    const int type = priceType();
    for (const qint32 code : m_matches) {
        const GoodsItem& item = m_ctx.state.GoodsTable[size_t(code)];
        rows.push_back({item.Code, item.Name, item.Qty, item.price(type)});
    }
    matchModel->setRows(std::move(rows));
    StringGrid2->selectionModel()->setCurrentIndex(
        matchModel->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int shown = int(m_matches.size());
    // Fits the list to its rows of 22 pixels, with 4 for the upper and lower border. With a
    // heading of 22 pixels, 3 matches give 22 + 66 + 4 = 92, while 11 would give 268 and are held
    // at 256, where the list scrolls.
    const int height = std::min(256, StringGrid2->horizontalHeader()->height() + shown * 22 + 4);
    StringGrid2->setFixedHeight(height);
    StringGrid2->show();
    StringGrid2->raise();
    Label1->setText(tilltexts::More.arg(shown));
    // Placed right under the list, whose top is at 60, so it moves with the height.
    Label1->setGeometry(8, 60 + height, 744, 20);
    Label1->setVisible(found.more);
    Label1->raise();
}

// Empties the codes together with hiding the grid, so that no row of an old search can be taken
// later.
void TillWindow::hideMatches()
{
    m_matches.clear();
    m_listChosen = false;
    StringGrid2->hide();
    Label1->hide();
}

void TillWindow::moveInList(int by)
{
    const int rows = int(m_matches.size());
    if (rows == 0)
        return;
    // The grid row counts from 1, so 1 is taken off before the step; at either end the row stays
    // where it is.
    const int row = std::clamp(selectedGridRow(*StringGrid2) - 1 + by, 0, rows - 1);
    const QModelIndex index = matchModel->index(row, 0);
    StringGrid2->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    StringGrid2->scrollTo(index);
    // Moving by hand is a choice: from now on Enter takes this row and not the typed text.
    m_listChosen = true;
}

void TillWindow::moveInReceipt(int by)
{
    const auto lines = qint64(m_ctx.state.Receipt.size());
    if (lines == 0)
        return;
    setCurrentLine(size_t(std::clamp(qint64(currentLine()) + by, qint64(0), lines - 1)));
}

// The new quantity is what stands in the input line, so the cashier types the number and then
// presses F4. If it is no whole number, the hint is shown and both the line and the receipt stay
// as they are.
void TillWindow::changeQuantity()
{
    AppState& s = m_ctx.state;
    if (s.Receipt.empty())
        return;
    const auto qty = numbers::parseWhole(Edit1->text().trimmed());
    if (!qty) {
        m_ctx.ui.message(tilltexts::QuantityHint);
        return;
    }
    const size_t line = currentLine();
    till::setQuantity(s, line, *qty);
    Edit1->clear();
    hideMatches();
    refresh();
    setCurrentLine(line);
    emit receiptChanged();
}

void TillWindow::removeLine()
{
    AppState& s = m_ctx.state;
    if (s.Receipt.empty() || !m_ctx.ui.confirm(tilltexts::ConfirmRemoveLine))
        return;
    // refresh keeps the position: after the middle of three lines is removed, the one that
    // followed it becomes current, and after the last is removed, the new last one.
    till::removeLine(s, currentLine());
    refresh();
    emit receiptChanged();
}

void TillWindow::cancelReceipt()
{
    if (m_ctx.state.Receipt.empty() || !m_ctx.ui.confirm(tilltexts::ConfirmCancel))
        return;
    till::cancel(m_ctx.state);
    Edit1->clear();
    hideMatches();
    refresh();
    emit receiptChanged();
}

// Stores the receipt as a sale and reports it. The window changes its own state only after the
// commit has gone through; a failure is passed on to the guard around the handler.
void TillWindow::sell()
{
    AppState& s = m_ctx.state;
    if (s.Receipt.empty()) {
        m_ctx.ui.message(tilltexts::NothingToSell);
        return;
    }
    // The date and the time come from one reading, so a sale around midnight cannot get the date
    // of one day and the time of the other.
    const QDateTime at = m_ctx.clock.now();
    // The three texts are kept now because refresh overwrites them once the receipt is sold, while
    // the message below needs the amounts of the sale.
    const QString total = Label2->text();
    const QString received = Edit2->text();
    const QString change = Label3->text();
    // Compared after a failure: fewer lines mean that part of the sale was made and others must
    // hear of it. With the same number, the window is left as it stands.
    const size_t linesBefore = s.Receipt.size();
    try {
        receipt::commit(s, dateText(at), timeText(at), received);
    } catch (const SkladixError&) {
        // A sale stopped part-way has taken its sold lines off the receipt and changed the stock.
        if (s.Receipt.size() != linesBefore) {
            refresh();
            emit receiptChanged();
            emit goodsSold();
        }
        throw;
    }
    m_sold = true;
    Edit1->clear();
    hideMatches();
    refresh();
    // Comes after refresh and stays until the next goods are added.
    Label4->setText(tilltexts::Sold.arg(total, received, change));
    BitBtn5->setEnabled(m_slipAvailable);
    Edit1->setFocus();
    emit receiptChanged();
    emit goodsSold();
}

// The slip button needs both a slip that is available and a sale made here. The first is
// remembered, so sell can enable the button later if the setting came before the sale.
void TillWindow::setSlipAvailable(bool available)
{
    m_slipAvailable = available;
    BitBtn5->setEnabled(available && m_sold);
}

// Only asks for the slip by a signal; the receiver does the printing. The check covers a call made
// before a sale.
void TillWindow::printSlip()
{
    if (m_sold)
        emit slipRequested();
}
