/*
 * Takes a new goods item from the entry fields, appends it to the table in the state, and has the
 * main window save and reload. The constructor puts key filters on the number fields and wires the
 * two buttons; the click handler does its checks before it changes anything.
 */
#include "catalog/goods_entry_dialog.h"

#include "ui/guard.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "catalog/goods_fields.h"
#include "catalog/key_filters.h"
#include "store/app_state.h"
#include "store/goods_file.h"
#include "store/cp1251.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TForm4::TForm4(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Новый товар"));
    m_fields = new GoodsFields(*this, 0, QStringLiteral("Ок"));
    GoodsFields& f = *m_fields;
    KeyFilter::install(*f.Edit6, KeyFilter::Count);
    KeyFilter::install(*f.Edit7, KeyFilter::Count);
    for (QLineEdit* price : {f.Edit3, f.Edit4, f.Edit5})
        KeyFilter::install(*price, KeyFilter::Price);
    // Enter moves through the fields in this order, which differs from their numbering: Edit6 and
    // ComboBox1 come before the prices.
    f.setEnterChain({f.Edit1, f.Edit2, f.Edit6, f.ComboBox1, f.Edit7, f.Edit3, f.Edit4, f.Edit5});
    connect(f.BitBtn1, &QPushButton::clicked, this, [this] { guarded(m_ctx.ui, [&] { BitBtn1Click(); }); });
    connect(f.BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm4::BitBtn1Click()
{
    const GoodsFields& f = *m_fields;
    // Both checks return before the state is touched, so the dialog stays open with the typed
    // text.
    if (m_ctx.state.GoodsCount >= goodsfile::GoodsCountLimit) {
        m_ctx.ui.message(QStringLiteral("Новый товар не добавлен: в базе уже 999999 товаров, "
                                        "а код товара не может быть длиннее шести цифр"));
        return;
    }
    if (f.Edit3->text().isEmpty() || f.Edit4->text().isEmpty() || f.Edit5->text().isEmpty()) {
        m_ctx.ui.message(QStringLiteral("Введите цены"));
        return;
    }
    AppState& s = m_ctx.state;
    GoodsItem item;
    item.Category = cp1251::bounded(s.CurrentCategory, GoodsItem::SlotChars);
    // Read before the count grows, so that the code equals the item's place in the table.
    item.Code = QString::number(s.GoodsCount);
    f.store(item);
    s.GoodsTable.push_back(std::move(item));
    ++s.GoodsCount;
    TForm1& main = m_ctx.windows->form1();
    main.Save();
    main.Load();
    // Reached only if saving and loading did not throw; otherwise the dialog stays open.
    accept();
}
