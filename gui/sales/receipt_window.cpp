/*
 * Shows the open receipt kept in AppState, works out the change for the amount received, and
 * sells, shortens or empties the receipt. Handlers alter the state first; Reload then copies the
 * lines into the grid model and recomputes the total, so the grid is never the source of the data.
 * Selling goes through receipt::commit, and signals report the outcome before the window closes.
 * ReceiptRow, counted from 1, links the row selected in the grid with the line that BitBtn3Click
 * removes.
 */
#include "sales/receipt_window.h"

#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/string_grid.h"
#include "sales/receipt_commit.h"
#include "sales/receipt_totals.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/numbers.h"

#include "common/window_parts.h"
#include <QLabel>

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>

namespace {

using windowparts::label;

// Enter in the received amount must not sell the receipt.
QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry, const char* name)
{
    return windowparts::button(parent, text, geometry, name, windowparts::EnterPresses::Nothing);
}

} // namespace

TForm6::TForm6(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Чек"));
    windowparts::setFixed(*this, 537, 345);

    // FormCreate: the header row.
    receiptModel =
        new StringGridModel({QStringLiteral("Код"), QStringLiteral("Найменование"), QStringLiteral("Кол-во"),
                             QStringLiteral("Цена"), QStringLiteral("Сумма")},
                            this);
    // One row per line and no more: an empty receipt shows only the header row.
    receiptModel->showNoRowWhenEmpty();
    StringGrid1 = new StringGridView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 8, 521, 209);
    StringGrid1->setModel(receiptModel);
    // The header "Кол-во" must fit whole in this system's font: whatever the quantity column needs beyond
    // 35 pixels is taken from the name column.
    const QHeaderView& header = *StringGrid1->horizontalHeader();
    const int qtyWidth =
        std::max(35, header.fontMetrics().horizontalAdvance(QStringLiteral("Кол-во")) +
                         2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header));
    // What the quantity column gains the name column loses, so the widths add up to 502 in each
    // case. If the header needs 50 pixels, the columns are 46, 273, 50, 69 and 64. The header
    // margin is counted twice above, for the left and the right side.
    setUpGrid(*StringGrid1, {46, 288 - (qtyWidth - 35), qtyWidth, 69, 64});
    StringGrid1->setAccessibleName(QStringLiteral("Чек"));

    QLabel* total = label(this, QStringLiteral("Всего:"), {16, 236, 49, 20});
    Label2 = label(this, QString(), {72, 228, 233, 32}, "Label2");
    QFont totalFont = Label2->font();
    totalFont.setPixelSize(24);
    totalFont.setBold(true);
    Label2->setFont(totalFont);
    Label2->setStyleSheet(QStringLiteral("color: red"));

    QLabel* received = label(this, QStringLiteral("С клиента получено"), {16, 278, 121, 16});
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(144, 276, 97, 21);
    received->setBuddy(Edit1);
    QLabel* change = label(this, QStringLiteral("Сдача"), {16, 310, 121, 16});
    Label5 = label(this, QString(), {144, 306, 273, 22}, "Label5");
    QFont changeFont = Label5->font();
    changeFont.setPixelSize(16);
    changeFont.setBold(true);
    Label5->setFont(changeFont);

    BitBtn1 = button(this, QStringLiteral("Продать"), {424, 228, 105, 29}, "BitBtn1");
    BitBtn2 = button(this, QStringLiteral("Еще"), {424, 264, 105, 29}, "BitBtn2");
    Button1 = button(this, QStringLiteral("Отмена"), {424, 300, 105, 29}, "Button1");
    Button1->setToolTip(QStringLiteral("Удалить весь чек"));
    BitBtn3 = button(this, QStringLiteral("Удалить"), {312, 228, 105, 29}, "BitBtn3");
    BitBtn3->setToolTip(QStringLiteral("Удалить выбранную позицию"));

    // The three captions are local pointers and therefore captured by value. The labels are
    // children of the dialog, so they outlive the constructor and can be read whenever the heading
    // is asked for.
    gridcommands::install(*StringGrid1, m_ctx, [this, total, received, change] {
        return gridcommands::Heading{windowTitle(),
                                     {},
                                     {total->text() + u' ' + Label2->text(),
                                      received->text() + u' ' + Edit1->text(),
                                      change->text() + u' ' + Label5->text()}};
    });

    // After the grid's own commands: the slip of the sale made last, since the open receipt is not sold.
    auto* slipSeparator = new QAction(StringGrid1);
    slipSeparator->setSeparator(true);
    auto* slip = new QAction(QStringLiteral("Товарный чек…"), StringGrid1);
    slip->setObjectName(QStringLiteral("slipAction"));
    StringGrid1->addActions({slipSeparator, slip});
    // The action is passed straight on as a signal; this window does no work for the slip itself.
    connect(slip, &QAction::triggered, this, &TForm6::slipAsked);

    // Each call puts its second widget right after its first, so the calls have to follow the
    // chain from the grid to the last button.
    setTabOrder(StringGrid1, Edit1);
    setTabOrder(Edit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, Button1);
    setTabOrder(Button1, BitBtn3);

    const auto on = [this](auto* sender, auto signal, void (TForm6::*handler)()) {
        connectGuarded(this, m_ctx.ui, sender, signal, handler);
    };
    on(Edit1, &QLineEdit::textChanged, &TForm6::Edit1Change);
    on(BitBtn1, &QPushButton::clicked, &TForm6::BitBtn1Click);
    on(BitBtn2, &QPushButton::clicked, &TForm6::BitBtn2Click);
    on(BitBtn3, &QPushButton::clicked, &TForm6::BitBtn3Click);
    on(Button1, &QPushButton::clicked, &TForm6::Button1Click);
    on(StringGrid1, &StringGridView::rowChosen, &TForm6::StringGrid1Click);
}

void TForm6::showEvent(QShowEvent* event)
{
    // A spontaneous show, as when the window comes back from being minimised, must not run
    // FormShow: Reload would overwrite the amount the user has typed with the total.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(m_ctx.ui, [&] { FormShow(); });
}

void TForm6::FormShow()
{
    // Emitted before Reload, so that a directly connected slot has finished before the lines are
    // read from the state.
    emit shown();
    Reload();
}

void TForm6::openBeside()
{
    // Modality has to be set before the window is shown, as a change on a visible window has no
    // effect. If the window is already open, show does nothing, and the two calls after it bring
    // it to the front.
    setModal(false);
    show();
    raise();
    activateWindow();
}

void TForm6::Reload()
{
    const AppState& s = m_ctx.state;
    // The total goes first: setting Edit1 can run Edit1Change at once, and that reads Label2.
    Label2->setText(numbers::general(receipt::total(s.Receipt)));
    Edit1->setText(Label2->text());
    // Needed beside Edit1Change, because setText sends no signal when the text stays the same.
    // With 20 typed against a total of 30, removing a line of 10 makes the total 20; Edit1 already
    // holds that, and this line alone refreshes the change.
    Label5->setText(receipt::changeText(Edit1->text(), Label2->text()));

    std::vector<QStringList> rows;
    rows.reserve(s.Receipt.size());
    for (const ReceiptLine& line : s.Receipt)
        rows.push_back({line.Code, line.Name, line.Qty, line.Price, line.Sum});
    receiptModel->setRows(std::move(rows));
    // The line "Удалить" acts on stays marked, also after a removal moved the next one into its place.
    if (s.ReceiptRow >= 1 && s.ReceiptRow <= s.ReceiptLines()) {
        const QModelIndex index = receiptModel->index(s.ReceiptRow - 1, 0);
        StringGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    }
}

void TForm6::Edit1Change()
{
    Label5->setText(receipt::changeText(Edit1->text(), Label2->text()));
}

void TForm6::StringGrid1Click()
{
    // The number is stored as it comes, also when no row is selected; BitBtn3Click checks the
    // range before it uses it.
    m_ctx.state.ReceiptRow = selectedGridRow(*StringGrid1);
}

void TForm6::BitBtn1Click()
{
    AppState& s = m_ctx.state;
    // A different count after a failure shows that some lines were sold. With the count unchanged
    // Reload is left out, since it would replace the received amount the user typed.
    const qint32 linesBefore = s.ReceiptLines();
    try {
        // Date and time come from one reading of the clock, so a sale around midnight cannot get
        // the date of one day and the time of the next.
        const QDateTime now = m_ctx.clock.now();
        receipt::commit(s, dateText(now), timeText(now), Edit1->text());
    } catch (const SkladixError&) {
        // A sale stopped part-way has taken its sold lines off the receipt and changed the stock; one
        // refused over a stock another till changed has brought that stock in, for the list to show.
        if (s.ReceiptLines() != linesBefore)
            Reload();
        emit goodsSold();
        // Rethrown so that the guarded connection that called this handler gets the error. The
        // window stays open, with the unsold lines still on the receipt.
        throw;
    }
    emit goodsSold();
    close();
}

void TForm6::BitBtn2Click()
{
    // The receipt is left as it is, so the lines are there again when the window is next shown.
    emit sellByReceiptOffered(true);
    close();
}

void TForm6::BitBtn3Click()
{
    AppState& s = m_ctx.state;
    const qint32 row = s.ReceiptRow;
    // A row out of range and a line without a code are both passed over in silence, before the
    // question is asked.
    if (row < 1 || row > s.ReceiptLines() || s.Receipt[size_t(row - 1)].Code.isEmpty())
        return;
    if (!m_ctx.ui.confirm(QStringLiteral("Вы действительно хотите удалить данную запись?")))
        return;
    // Row 2 is element 1 of the vector. ReceiptRow keeps its value, and Reload looks at it again
    // against the shorter receipt.
    s.Receipt.erase(s.Receipt.begin() + (row - 1));
    Reload();
}

void TForm6::Button1Click()
{
    if (!m_ctx.ui.confirm(QStringLiteral("Вы действительно хотите удалить данный чек?")))
        return;
    // ReceiptRow is not reset: with no lines left, any value fails the range checks in Reload and
    // BitBtn3Click.
    m_ctx.state.Receipt.clear();
    emit sellByReceiptOffered(false);
    close();
}
