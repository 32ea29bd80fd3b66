/*
 * Collects a new item's texts from the shared goods fields and hands them to the add command,
 * whose answer decides what happens next. The limit and missing-price answers show a message and
 * return, so the dialog stays open with its texts in place. The other two answers emit added() and
 * close it.
 */
#include "catalog/goods_entry_dialog.h"

#include "catalog/goods_commands.h"
#include "catalog/goods_fields.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/key_filters.h"
#include "store/goods_item.h"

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
    // Enter goes from the names to quantity, supplier, minimum stock and then the prices, unlike
    // the Tab order; in Edit5, the last, it clicks BitBtn1.
    f.setEnterChain({f.Edit1, f.Edit2, f.Edit6, f.ComboBox1, f.Edit7, f.Edit3, f.Edit4, f.Edit5});
    connectGuarded(this, m_ctx.ui, f.BitBtn1, &QPushButton::clicked, &TForm4::BitBtn1Click);
    connect(f.BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm4::BitBtn1Click()
{
    GoodsItem typed;
    m_fields->store(typed);
    switch (goodscommands::addGoods(m_ctx.state, std::move(typed))) {
    case goodscommands::GoodsAdded::LimitReached:
        m_ctx.ui.message(QStringLiteral("Новый товар не добавлен: в базе уже 999999 товаров, "
                                        "а код товара не может быть длиннее шести цифр"));
        return;
    case goodscommands::GoodsAdded::NoPrices:
        m_ctx.ui.message(QStringLiteral("Введите цены"));
        return;
    // Unlike the two refusals above, this case breaks instead of returning: after the message,
    // added() is still emitted and the dialog closes.
    case goodscommands::GoodsAdded::SaveFailed:
        m_ctx.ui.message(QStringLiteral("Ошибка при сохранении файла"));
        break;
    case goodscommands::GoodsAdded::Added:
        break;
    }
    emit added();
    accept();
}
