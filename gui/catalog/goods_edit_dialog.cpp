/*
 * Edits one goods item: fill shows its values, and BitBtn1Click collects the typed ones and has
 * editGoods apply them to the item that EditCode names in the state. The caller therefore has to
 * fill the dialog from that same item.
 */
#include "catalog/goods_edit_dialog.h"

#include "catalog/goods_commands.h"
#include "catalog/goods_fields.h"
#include "common/guard.h"
#include "common/key_filters.h"
#include "common/window_parts.h"
#include "store/app_state.h"
#include "store/clock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm7::TForm7(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Редактирование"));
    Label10 = windowparts::label(this, QStringLiteral("Код:"), {8, 8}, "Label10");
    Label10->setFixedWidth(200);
    m_fields = new GoodsFields(*this, 22, QStringLiteral("Oк"));
    GoodsFields& f = *m_fields;
    for (QLineEdit* price : {f.Edit3, f.Edit4, f.Edit5})
        KeyFilter::install(*price, KeyFilter::Price);
    f.setEnterChain({f.Edit1, f.Edit2, f.Edit6, f.Edit7, f.Edit3, f.Edit4, f.Edit5});
    f.ignoreEnter(f.ComboBox1);
    connectGuarded(this, m_ctx.ui, f.BitBtn1, &QPushButton::clicked, &TForm7::BitBtn1Click);
    connect(f.BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm7::fill(const GoodsItem& item)
{
    Label10->setText(QStringLiteral("Код:") + item.Code);
    m_fields->fill(item);
}

void TForm7::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With the Tab reason the field selects its whole text on getting the focus, so typing
    // replaces it.
    m_fields->Edit1->setFocus(Qt::TabFocusReason);
}

void TForm7::BitBtn1Click()
{
    AppState& s = m_ctx.state;
    // The texts go into a separate item, so the goods list is untouched until editGoods takes
    // them.
    GoodsItem typed;
    m_fields->store(typed);
    // A failed write ends here: the dialog stays open with the texts, the list as it was.
    goodscommands::editGoods(s, s.EditCode, typed, m_ctx.clock.now());
    // Reached only after editGoods has returned normally.
    emit edited();
    accept();
}
