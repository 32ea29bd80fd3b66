/*
 * Shows the barcodes of one goods item and lets the user add and remove them. openFor keeps the
 * item's code, and fill and both button handlers use it to find the item in the shared state.
 * After a barcode is attached or detached the list is built anew from the state, so the rows never
 * have to be patched by hand. A scanned code takes the same path as a typed one: an event filter
 * on the field turns Enter into a click on the add button.
 */
#include "barcodes/barcodes_window.h"

#include "barcodes/barcode_commands.h"
#include "barcodes/barcode_text.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/window_parts.h"
#include "store/app_state.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A kind without a case of its own reads as Code 128, the same fallback symbologyOf makes when the
// barcode is drawn; a new kind needs a case in both.
QString kindText(barcodes::Kind kind)
{
    switch (kind) {
    case barcodes::Kind::Ean13:
        return QStringLiteral("EAN-13");
    case barcodes::Kind::InStore:
        return QStringLiteral("EAN-13, код магазина");
    case barcodes::Kind::Ean8:
        return QStringLiteral("EAN-8");
    case barcodes::Kind::UpcA:
        return QStringLiteral("UPC-A");
    default:
        return QStringLiteral("Code 128");
    }
}

// A scanner ends its code with Enter: in the field it adds the code.
class EnterAdds : public QObject
{
public:
    EnterAdds(QPushButton* add, QObject* parent) : QObject(parent), m_add(add) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
        // tested.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_add->click();
                // The key stops here; passed on, it would go through the field to the dialog,
                // which may answer Enter by pressing a button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* m_add;
};

} // namespace

BarcodesWindow::BarcodesWindow(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    using namespace windowparts;
    setObjectName(QStringLiteral("BarcodesWindow"));
    setWindowTitle(QStringLiteral("Штрихкоды"));
    setFixed(*this, 385, 305);

    Label1 = label(this, QString(), QRect(12, 10, 361, 18), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setGeometry(12, 34, 265, 170);
    ListBox1->setAccessibleName(QStringLiteral("Штрихкоды товара"));
    Label3 = label(this, QString(), QRect(12, 208, 361, 32), "Label3");
    Label3->setWordWrap(true);
    BitBtn2 = button(this, QStringLiteral("Удалить"), {288, 34, 85, 25}, "BitBtn2", EnterPresses::Nothing);

    Label2 =
        label(this, QStringLiteral("Новый штрихкод (наберите или отсканируйте):"), QPoint(12, 244), "Label2");
    Edit1 = edit(this, {12, 264, 265, 23}, "Edit1", int(barcodes::MaxChars));
    Label2->setBuddy(Edit1);
    BitBtn1 = button(this, QStringLiteral("Добавить"), {288, 263, 85, 25}, "BitBtn1", EnterPresses::Nothing);
    BitBtn3 = button(this, QStringLiteral("Закрыть"), {288, 178, 85, 25}, "BitBtn3", EnterPresses::Nothing);
    // The filter keeps a pointer to BitBtn1, so the button has to exist by now; the window, as its
    // parent, deletes it.
    Edit1->installEventFilter(new EnterAdds(BitBtn1, this));

    connectGuarded(this, m_ctx.ui, BitBtn1, &QPushButton::clicked, &BarcodesWindow::BitBtn1Click);
    connectGuarded(this, m_ctx.ui, BitBtn2, &QPushButton::clicked, &BarcodesWindow::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
    // The row is -1 when nothing is current, as after the list is cleared.
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { BitBtn2->setEnabled(row >= 0); });
}

// m_code has to be set before fill, which reads it.
void BarcodesWindow::openFor(qint32 code)
{
    m_code = code;
    Edit1->clear();
    fill();
    Edit1->setFocus();
    m_ctx.ui.showModal(*this);
}

// m_code serves directly as the index into GoodsTable, so it has to be the code of an existing
// item.
void BarcodesWindow::fill()
{
    const AppState& s = m_ctx.state;
    const GoodsItem& item = s.GoodsTable[size_t(m_code)];
    Label1->setText(QStringLiteral("Товар: %1 (код %2)").arg(item.Name).arg(m_code));
    ListBox1->clear();
    for (const QString& barcode : barcodes::of(s, m_code)) {
        auto* row =
            new QListWidgetItem(barcode + QStringLiteral("   ") + kindText(barcodes::kindOf(barcode)));
        // The row's text also carries the kind, so the bare barcode is stored beside it for
        // BitBtn2Click to read.
        row->setData(Qt::UserRole, barcode);
        ListBox1->addItem(row);
    }
    // On the first filling no row was current before either, so currentRowChanged does not fire
    // and the button must be disabled by hand.
    BitBtn2->setEnabled(false);
    Label3->setText(ListBox1->count() > 0
                        ? QStringLiteral("На ценнике печатается первый штрихкод списка.")
                        : QStringLiteral("Своих штрихкодов нет: на ценнике печатается код магазина ") +
                              barcodes::labelBarcode(s, m_code));
}

void BarcodesWindow::BitBtn1Click()
{
    const QString barcode = Edit1->text().trimmed();
    if (barcode.isEmpty())
        return;
    // attach returns the text of its refusal, or nothing once the barcode is attached.
    if (const auto refused = barcodes::attach(m_ctx.state, m_code, barcode)) {
        m_ctx.ui.message(*refused);
        // With the refused text selected, the next scan replaces it instead of being appended to
        // it.
        Edit1->selectAll();
        Edit1->setFocus();
        return;
    }
    Edit1->clear();
    fill();
    Edit1->setFocus();
}

void BarcodesWindow::BitBtn2Click()
{
    const QListWidgetItem* row = ListBox1->currentItem();
    if (!row)
        return;
    const QString barcode = row->data(Qt::UserRole).toString();
    // Both values go in with one arg call, so a "%2" inside a barcode stays plain text and is not
    // replaced by the name.
    if (!m_ctx.ui.confirm(QStringLiteral("Удалить штрихкод %1 у товара «%2»?")
                              .arg(barcode, m_ctx.state.GoodsTable[size_t(m_code)].Name)))
        return;
    barcodes::detach(m_ctx.state, barcode);
    fill();
}
