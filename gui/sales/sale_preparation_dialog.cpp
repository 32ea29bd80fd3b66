/*
 * Prepares one receipt line: the user sets a quantity and a price kind or a free price, sees the
 * sum, and confirms. openForSelectedGoods fills the dialog for the goods chosen elsewhere and
 * shows it modally. The running values SelectedCode, UnitPrice and LineSum live in AppState:
 * change and Edit2Change set the price, Reload multiplies it by the quantity, and BitBtn1Click
 * writes the result to the receipt. The price must therefore be stored before each Reload.
 */
#include "sales/sale_preparation_dialog.h"

#include "common/guard.h"
#include "common/interaction.h"
#include "common/key_filters.h"
#include "common/string_grid.h"
#include "store/app_state.h"
#include "store/numbers.h"

#include "common/window_parts.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

using windowparts::label;

// Enter in an edit must not press a button of the dialog.
QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry, const char* name)
{
    return windowparts::button(parent, text, geometry, name, windowparts::EnterPresses::Nothing);
}

const QString SumSuffix = QStringLiteral(" грн");

} // namespace

TForm5::TForm5(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Подготовка к продаже"));
    windowparts::setFixed(*this, 361, 273);

    label(this, QStringLiteral("Найменование"), {16, 12, 89, 16});
    Label7 = label(this, QString(), {112, 12, 241, 16}, "Label7");
    label(this, QStringLiteral("Витрина"), {16, 34, 89, 16});
    Label8 = label(this, QString(), {112, 34, 241, 16}, "Label8");
    label(this, QStringLiteral("Остаток"), {16, 56, 89, 16});
    Label9 = label(this, QString(), {112, 56, 241, 16}, "Label9");
    for (QLabel* l : {Label7, Label8, Label9}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    GroupBox1 = new QGroupBox(QStringLiteral("Опции продажи"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 82, 345, 97);
    QLabel* qty = label(GroupBox1, QStringLiteral("Продать кол-во"), {12, 30, 93, 16});
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(112, 28, 73, 21);
    qty->setBuddy(Edit1);
    QLabel* priceKind = label(GroupBox1, QStringLiteral("По цене"), {12, 62, 93, 16});
    ComboBox1 = new QComboBox(GroupBox1);
    priceKind->setBuddy(ComboBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(112, 60, 113, 22);
    // The position of an entry doubles as the price type number passed to GoodsItem::price, so the
    // entries cannot be reordered on their own.
    ComboBox1->addItems({QStringLiteral("Розничной"), QStringLiteral("Оптовой"), QStringLiteral("Закупочной"),
                         QStringLiteral("Другой")});
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(232, 60, 97, 21);
    KeyFilter::install(*Edit2, KeyFilter::Price);
    // The free price has no label on screen: the entry "Другой" beside it shows it.
    Edit2->setAccessibleName(QStringLiteral("Другая цена"));
    Edit2->hide();

    label(this, QStringLiteral("Сумма"), {16, 196, 89, 16});
    Label10 = label(this, QString(), {112, 190, 241, 26}, "Label10");
    QFont sumFont = Label10->font();
    sumFont.setPixelSize(18);
    sumFont.setBold(true);
    Label10->setFont(sumFont);

    BitBtn1 = button(this, QStringLiteral("Ок"), {88, 232, 89, 27}, "BitBtn1");
    BitBtn2 = button(this, QStringLiteral("Омтена"), {184, 232, 89, 27}, "BitBtn2");

    setTabOrder(Edit1, ComboBox1);
    setTabOrder(ComboBox1, Edit2);
    setTabOrder(Edit2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    const auto on = [this](auto* sender, auto signal, void (TForm5::*handler)()) {
        connectGuarded(this, m_ctx.ui, sender, signal, handler);
    };
    on(Edit1, &QLineEdit::textChanged, &TForm5::Edit1Change);
    // The activated signal comes from a choice by the user, not from setCurrentIndex. For that
    // reason openForSelectedGoods has to call change itself after presetting the entry.
    on(ComboBox1, &QComboBox::activated, &TForm5::ComboBox1Change);
    on(Edit2, &QLineEdit::textChanged, &TForm5::Edit2Change);
    on(BitBtn1, &QPushButton::clicked, &TForm5::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void TForm5::openForSelectedGoods(std::function<qint32()> selectedCode, int priceType)
{
    AppState& s = m_ctx.state;
    // Kept beyond this call, because change asks again for the selected code each time it looks up
    // a listed price.
    m_selectedCode = std::move(selectedCode);
    s.SelectedCode = m_selectedCode();
    const GoodsItem& item = s.item(s.SelectedCode);
    Label7->setText(item.Name);
    Label8->setText(item.Showcase);
    Label9->setText(item.Qty);
    ComboBox1->setCurrentIndex(priceType);
    // An item without a number for the main window's price type is not offered for sale.
    numbers::toNumber(item.price(priceType));
    // This can already run Edit1Change, and so Reload, while UnitPrice is still that of the item
    // before. The call to change right after it looks up the new price and corrects the sum.
    Edit1->setText(QStringLiteral("1"));
    change();
    Reload();
    m_ctx.ui.showModal(*this);
}

// With the free price chosen, UnitPrice keeps its last value until Edit2Change reads a number.
// With any other entry the price is looked up anew from the goods item.
void TForm5::change()
{
    AppState& s = m_ctx.state;
    if (ComboBox1->currentIndex() == Other) {
        Edit2->show();
        Edit2->setFocus();
    } else {
        Edit2->hide();
        // A combo box without a current entry reports -1, which is no price type; the retail price
        // is taken then.
        const int priceType =
            ComboBox1->currentIndex() < 0 ? int(RetailPriceType) : ComboBox1->currentIndex();
        // The function is empty until openForSelectedGoods has run, and calling an empty
        // std::function would throw.
        if (m_selectedCode)
            s.SelectedCode = m_selectedCode();
        s.UnitPrice = numbers::toNumber(s.item(s.SelectedCode).price(priceType));
    }
    Reload();
}

void TForm5::Reload()
{
    AppState& s = m_ctx.state;
    if (Edit1->text().isEmpty())
        return;
    // A quantity of 3 at a UnitPrice of 12.5 gives 37.5. The product is kept in the state because
    // BitBtn1Click writes it to the receipt without working it out again.
    s.LineSum = numbers::toWhole(Edit1->text()) * s.UnitPrice;
    Label10->setText(numbers::general(s.LineSum) + SumSuffix);
}

void TForm5::Edit1Change()
{
    Reload();
}

void TForm5::ComboBox1Change()
{
    change();
}

void TForm5::Edit2Change()
{
    // A free price being typed is often not yet a number: nothing is said about it.
    const auto price = numbers::parseNumber(Edit2->text());
    if (!price)
        return;
    // Stored before Reload, so the price counts even if the quantity cannot be converted at this
    // moment. That error is dropped here, since the user is typing a price; once the quantity is
    // corrected, Edit1Change multiplies it by this price.
    m_ctx.state.UnitPrice = *price;
    try {
        Reload();
    } catch (const SkladixError&) {
    }
}

void TForm5::showEvent(QShowEvent* event)
{
    // Coming back from being minimised is a spontaneous show and skips FormShow, which would
    // otherwise hide the free price field while it is in use.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(m_ctx.ui, [&] { FormShow(); });
}

void TForm5::FormShow()
{
    Edit2->hide();
    Reload();
}

void TForm5::BitBtn1Click()
{
    AppState& s = m_ctx.state;
    const GoodsItem& item = s.item(s.SelectedCode);
    // Price and sum go in as texts formatted from the state, the quantity as it was typed. This
    // adds to the receipt alone; the goods item is only read.
    s.Receipt.push_back(
        {item.Code, item.Name, Edit1->text(), numbers::general(s.UnitPrice), numbers::general(s.LineSum)});
    emit lineAdded();
    close();
}
