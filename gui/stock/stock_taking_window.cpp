/*
 * Runs a stock count from the first scanned item to posting. The entries change m_count, and
 * showCount then redraws the grid, the state line and the totals from it and the present stock.
 * m_posted divides the two states: while it is empty the table is worked out anew at each redraw,
 * and once it is set the kept m_postedTable is shown and the entry controls are off. The
 * constructor leaves the category list empty and no count begun, so prepareOpening has to run
 * before the window is shown.
 */
#include "stock/stock_taking_window.h"

#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/key_filters.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "stock/stock_taking_texts.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/numbers.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

using windowparts::label;
using windowparts::named;

StockTakingWindow::StockTakingWindow(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("StockTakingWindow"));
    setWindowTitle(stocktakingtexts::Title);
    windowparts::setFixed(*this, 960, 560);

    auto* categoryLabel = label(this, stocktakingtexts::Category, {8, 12, 70, 17}, "LabelCategory");
    CategoryBox = named(new QComboBox(this), "CategoryBox");
    CategoryBox->setGeometry(80, 8, 260, 24);
    categoryLabel->setBuddy(CategoryBox);
    StateValue = label(this, QString(), {352, 12, 540, 17}, "StateValue");

    auto* scanLabel = label(this, stocktakingtexts::Scan, {8, 48, 140, 17}, "LabelScan");
    ScanEdit = windowparts::edit(this, {150, 44, 160, 23}, "ScanEdit", 30);
    scanLabel->setBuddy(ScanEdit);
    auto* countedLabel = label(this, stocktakingtexts::Counted, {322, 48, 80, 17}, "LabelCounted");
    CountedEdit = windowparts::edit(this, {404, 44, 70, 23}, "CountedEdit", 5);
    KeyFilter::install(*CountedEdit, KeyFilter::Count);
    countedLabel->setBuddy(CountedEdit);
    SetButton = windowparts::button(this, stocktakingtexts::SetCounted, {484, 42, 90, 27}, "SetButton",
                                    windowparts::EnterPresses::Nothing);

    countModel = new StringGridModel(
        QStringList(std::begin(stocktakingtexts::Columns), std::end(stocktakingtexts::Columns)), this);
    CountGrid = named(new StringGridView(this), "CountGrid");
    CountGrid->setGeometry(8, 78, 944, 360);
    CountGrid->setModel(countModel);
    CountGrid->setAccessibleName(stocktakingtexts::Title);
    setUpGrid(*CountGrid, {44, 206, 80, 88, 80, 100, 66, 84, 84, 96});
    // The function reads the labels when it is called, so a printed heading carries the category
    // and totals of that moment. The labels for the totals are created only further down, so it
    // must not be called before the constructor ends.
    gridcommands::install(*CountGrid, m_ctx, [this] {
        return gridcommands::Heading{
            stocktakingtexts::Title,
            {stocktakingtexts::Category + QStringLiteral(": ") + CategoryBox->currentText(),
             StateValue->text()},
            {DifferencesValue->text(), PurchaseValue->text(), RetailValue->text()}};
    });

    DifferencesValue = label(this, QString(), {8, 448, 440, 17}, "DifferencesValue");
    PurchaseValue = label(this, QString(), {8, 470, 440, 17}, "PurchaseValue");
    RetailValue = label(this, QString(), {8, 492, 440, 17}, "RetailValue");

    PostButton = windowparts::button(this, stocktakingtexts::Post, {672, 522, 90, 30}, "PostButton",
                                     windowparts::EnterPresses::Nothing);
    PrintButton = windowparts::button(this, stocktakingtexts::Print, {768, 522, 88, 30}, "PrintButton",
                                      windowparts::EnterPresses::Nothing);
    CloseButton = windowparts::button(this, stocktakingtexts::Close, {864, 522, 88, 30}, "CloseButton",
                                      windowparts::EnterPresses::Nothing);

    connectGuarded(this, m_ctx.ui, CategoryBox, &QComboBox::currentIndexChanged,
                   &StockTakingWindow::CategoryBoxChange);
    connectGuarded(this, m_ctx.ui, ScanEdit, &QLineEdit::returnPressed, &StockTakingWindow::ScanEditEnter);
    connectGuarded(this, m_ctx.ui, SetButton, &QPushButton::clicked, &StockTakingWindow::SetButtonClick);
    // Enter in the quantity field goes through the button, so it shares the button's guarded
    // handler and does nothing while the button is disabled after posting.
    connect(CountedEdit, &QLineEdit::returnPressed, SetButton, &QPushButton::click);
    connectGuarded(this, m_ctx.ui, PostButton, &QPushButton::clicked, &StockTakingWindow::PostButtonClick);
    connectGuarded(this, m_ctx.ui, PrintButton, &QPushButton::clicked, &StockTakingWindow::PrintButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

void StockTakingWindow::prepareOpening()
{
    {
        // Clearing and refilling the box changes its current index. Unblocked, that would call
        // CategoryBoxChange halfway through and could ask about dropping the count or begin
        // another one.
        const QSignalBlocker quiet(CategoryBox);
        CategoryBox->clear();
        // The empty data string stands for all goods, matching an empty category in m_count.
        CategoryBox->addItem(stocktakingtexts::AllGoods, QString());
        for (const QString& category : stocktaking::categories(m_ctx.state))
            CategoryBox->addItem(category, category);
        // If the category of the open count is no longer listed, findData gives -1 and the box
        // falls back to index 0. The check below then sees another category and begins a new
        // count.
        const int shown = m_count.category.isEmpty() ? 0 : CategoryBox->findData(m_count.category);
        CategoryBox->setCurrentIndex(shown < 0 ? 0 : shown);
    }
    // A new count begins when the last one was posted, when none was begun yet (m_opened is still
    // invalid), or when the box could not be set to the count's category.
    if (m_posted || !m_opened.isValid() || CategoryBox->currentData().toString() != m_count.category)
        begin();
    else
        showCount();
    ScanEdit->setFocus();
}

// Takes the category from the box, so the box must be set first. It undoes what posting did:
// m_posted is emptied and the four entry controls are enabled again. m_postedTable may keep its
// old rows, as it is read only while m_posted is set.
void StockTakingWindow::begin()
{
    m_count = {CategoryBox->currentData().toString(), {}};
    m_opened = m_ctx.clock.now();
    m_posted.reset();
    ScanEdit->clear();
    CountedEdit->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{ScanEdit, CountedEdit, SetButton, PostButton})
        w->setEnabled(true);
    showCount();
}

// Asks before dropping a count only when there is something to lose: a posted count is already in
// the stock, and one with no entries holds nothing.
void StockTakingWindow::CategoryBoxChange()
{
    if (CategoryBox->currentData().toString() == m_count.category && !m_posted)
        return;
    if (m_posted || m_count.counted.empty() || m_ctx.ui.confirm(stocktakingtexts::DropCount)) {
        begin();
        return;
    }
    // After a refusal the box returns to the category of the open count, with signals blocked so
    // that this does not call the handler again.
    const QSignalBlocker quiet(CategoryBox);
    CategoryBox->setCurrentIndex(std::max(0, CategoryBox->findData(m_count.category)));
}

void StockTakingWindow::showCount()
{
    // Posting changes the stock, so a table worked out afterwards would no longer show the
    // differences that were posted; hence the kept copy.
    const stocktaking::Table table = m_posted ? m_postedTable : stocktaking::table(m_ctx.state, m_count);
    std::vector<QStringList> rows;
    for (const stocktaking::Row& r : table.rows)
        rows.push_back({r.code, r.name, r.stock, r.stockAtCount, r.counted, r.soldSince, r.difference,
                        r.purchaseValue, r.retailValue, r.after});
    countModel->setRows(std::move(rows));
    const QDateTime& at = m_posted ? *m_posted : m_opened;
    StateValue->setText((m_posted ? stocktakingtexts::PostedAt : stocktakingtexts::OpenSince)
                            .arg(dateText(at), timeText(at)));
    const QString currency = u' ' + m_ctx.state.Currency;
    DifferencesValue->setText(stocktakingtexts::Differences.arg(table.differences));
    PurchaseValue->setText(stocktakingtexts::AtPurchase.arg(numbers::general(table.purchase) + currency));
    RetailValue->setText(stocktakingtexts::AtRetail.arg(numbers::general(table.retail) + currency));
}

// Typed text takes precedence over the selected row, which is looked at only when the scan field
// is empty. The field is left as it is; clearing it is up to the caller.
std::optional<qint32> StockTakingWindow::chosenItem()
{
    const QString typed = ScanEdit->text().trimmed();
    if (typed.isEmpty()) {
        const int row = selectedGridRow(*CountGrid);
        // Grid rows count from 1 here, row 0 being the heading. The code in the row goes through
        // the same search as typed text, and if it is not found the user is asked to choose an
        // item.
        if (row >= 1 && row < countModel->gridRowCount())
            if (const auto code = stocktaking::find(m_ctx.state, m_count, countModel->cell(row, 0)))
                return code;
        m_ctx.ui.message(stocktakingtexts::ChooseItem);
        return std::nullopt;
    }
    const auto code = stocktaking::find(m_ctx.state, m_count, typed);
    if (!code)
        m_ctx.ui.message(stocktakingtexts::NotInCount.arg(typed));
    return code;
}

// Enter in the scan field has two meanings. With something in the quantity field it works as the
// button and records that quantity; with the field empty the item goes to addOne, so goods can be
// counted by scanning them one after another.
void StockTakingWindow::ScanEditEnter()
{
    if (!CountedEdit->text().trimmed().isEmpty()) {
        SetButtonClick();
        return;
    }
    const auto code = chosenItem();
    // Cleared after chosenItem has read it, and also when nothing was found, so that the next scan
    // is not appended to the old text.
    ScanEdit->clear();
    if (!code)
        return;
    stocktaking::addOne(m_count, m_ctx.state, *code);
    showCount();
}

// The quantity is checked before the item is looked up, so a bad quantity gives one message and
// not two. Both fields are cleared only after the entry is made; after a refusal the typed text
// stays to be corrected.
void StockTakingWindow::SetButtonClick()
{
    const QString typed = CountedEdit->text().trimmed();
    const auto qty = numbers::parseWhole(typed);
    if (!qty || *qty < 0) {
        m_ctx.ui.message(stocktakingtexts::BadCounted.arg(typed));
        return;
    }
    const auto code = chosenItem();
    if (!code)
        return;
    stocktaking::setCounted(m_count, m_ctx.state, *code, *qty);
    ScanEdit->clear();
    CountedEdit->clear();
    ScanEdit->setFocus();
    showCount();
}

void StockTakingWindow::PostButtonClick()
{
    // One moment is taken for both the posting and the state line, so they agree.
    const QDateTime now = m_ctx.clock.now();
    // The table as it stood when posted stays on screen to be printed.
    stocktaking::Table table = stocktaking::table(m_ctx.state, m_count);
    // If posting throws, the lines below do not run: m_posted stays empty and the count remains
    // open for entry.
    const qint32 changed = stocktaking::post(m_ctx.state, m_count, now);
    emit goodsCounted();
    m_posted = now;
    m_postedTable = std::move(table);
    for (QWidget* w : std::initializer_list<QWidget*>{ScanEdit, CountedEdit, SetButton, PostButton})
        w->setEnabled(false);
    showCount();
    m_ctx.ui.message(stocktakingtexts::PostedText.arg(changed));
}

// Prints through the grid's own action, found by its object name, so the button and the grid share
// one way of printing. If no action has that name, the button does nothing.
void StockTakingWindow::PrintButtonClick()
{
    if (QAction* print = CountGrid->findChild<QAction*>(QStringLiteral("printAction")))
        print->trigger();
}
