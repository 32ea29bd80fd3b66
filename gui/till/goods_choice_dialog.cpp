/*
 * Lets the user pick one goods item by typing, without the focus leaving the input line. Each
 * change of the text runs the till's search and refills the grid together with m_codes, which hold
 * the same items in the same order. The event filter turns the arrows and Enter in the input line
 * into moving and choosing. Choosing stores the code and accepts the dialog; closing it otherwise
 * leaves the code at 0.
 */
#include "till/goods_choice_dialog.h"

#include "common/grid_view.h"
#include "common/guard.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "store/app_state.h"
#include "till/till_receipt.h"
#include "till/till_texts.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GoodsChoiceDialog::GoodsChoiceDialog(Context& context, GoodsSearch& search, const QString& title,
                                     QWidget* parent)
    : QDialog(parent), m_ctx(context), m_search(search)
{
    setObjectName(QStringLiteral("GoodsChoiceDialog"));
    setWindowTitle(title);
    windowparts::setFixed(*this, 560, 360);
    windowparts::label(this, tilltexts::ChoiceCaption, {8, 8, 544, 18});
    Edit1 = windowparts::edit(this, {8, 28, 544, 26}, "Edit1");
    Edit1->installEventFilter(this);
    model = new StringGridModel({tilltexts::Code, tilltexts::Name, tilltexts::Stock}, this);
    model->showNoRowWhenEmpty();
    StringGrid1 = windowparts::named(new StringGridView(this), "StringGrid1");
    StringGrid1->setGeometry(8, 62, 544, 250);
    StringGrid1->setModel(model);
    setUpGrid(*StringGrid1, {64, 380, 80}, 22);
    // The grid never takes the focus, so typing and the arrows keep arriving at Edit1, where
    // eventFilter handles them.
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    QPushButton* ok = windowparts::button(this, tilltexts::Ok, {376, 322, 85, 28}, "BitBtn1",
                                          windowparts::EnterPresses::Nothing);
    QPushButton* cancel = windowparts::button(this, tilltexts::Cancel, {467, 322, 85, 28}, "BitBtn2",
                                              windowparts::EnterPresses::Nothing);
    connectGuarded(this, m_ctx.ui, Edit1, &QLineEdit::textChanged, &GoodsChoiceDialog::search);
    connectGuarded(this, m_ctx.ui, ok, &QPushButton::clicked, &GoodsChoiceDialog::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(StringGrid1, &StringGridView::doubleClickedAnywhere, this,
            [this] { guarded(m_ctx.ui, [&] { choose(); }); });
}

// Lists at most 50 items. The barcode lookup is passed empty, where the till window gives its own.
void GoodsChoiceDialog::search()
{
    // The till's search, which the till keeps up to date while it is open.
    const till::Matches found = till::find(m_ctx.state, m_search, {}, Edit1->text(), 50);
    m_codes = found.codes;
    std::vector<QStringList> rows;
    for (const qint32 code : m_codes) {
        const GoodsItem& item = m_ctx.state.GoodsTable[size_t(code)];
        rows.push_back({item.Code, item.Name, item.Qty});
    }
    model->setRows(std::move(rows));
    // The first match is selected at once, so Enter takes it without any arrow key.
    if (!m_codes.empty())
        StringGrid1->selectionModel()->setCurrentIndex(
            model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GoodsChoiceDialog::move(int by)
{
    if (m_codes.empty())
        return;
    // The grid row counts from 1 and the model row from 0, hence the -1. With 3 matches and the
    // last one selected, a step down gives 3 - 1 + 1 = 3, which is clamped to 2, so the selection
    // stays at the end.
    const int row = std::clamp(selectedGridRow(*StringGrid1) - 1 + by, 0, int(m_codes.size()) - 1);
    StringGrid1->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                             QItemSelectionModel::Rows);
}

// With no valid row selected the dialog simply stays open. m_chosen is set only here, right before
// accepting, so the caller can tell a choice from a cancel by its not being 0.
void GoodsChoiceDialog::choose()
{
    const int row = selectedGridRow(*StringGrid1);
    if (row < 1 || size_t(row) > m_codes.size())
        return;
    m_chosen = m_codes[size_t(row - 1)];
    accept();
}

// A key handled here returns true and so reaches neither the line edit nor the dialog. Everything
// else goes on as usual, which lets Escape close the dialog.
bool GoodsChoiceDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            move(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(m_ctx.ui, [&] { choose(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
