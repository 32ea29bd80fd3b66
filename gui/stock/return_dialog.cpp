/*
 * Takes goods back from a customer: it lists the sales of a day, narrowed by the goods field, and
 * returns all or part of the one chosen. find() fills m_sales and the grid in the same order, and
 * chosen() goes from the selected row back to the sale. Choosing a sale offers a quantity and the
 * money for it, and editing the quantity works the money out anew. ReturnButtonClick() books the
 * return through returns::returnGoods and then searches again.
 */
#include "stock/return_dialog.h"

#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/key_filters.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "stock/stock_texts.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/error.h"
#include "store/numbers.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using windowparts::label;
using windowparts::named;

ReturnDialog::ReturnDialog(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("ReturnDialog"));
    setWindowTitle(stocktexts::ReturnTitle);
    windowparts::setFixed(*this, 760, 440);

    auto* dayLabel = label(this, stocktexts::SaleDay, {8, 12, 100, 17}, "LabelDay");
    SaleDate = named(new QDateEdit(this), "SaleDate");
    SaleDate->setGeometry(112, 8, 104, 23);
    SaleDate->setCalendarPopup(true);
    SaleDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dayLabel->setBuddy(SaleDate);
    auto* goodsLabel = label(this, stocktexts::GoodsFilter, {232, 12, 170, 17}, "LabelGoods");
    GoodsEdit = windowparts::edit(this, {404, 8, 220, 23}, "GoodsEdit", 30);
    goodsLabel->setBuddy(GoodsEdit);
    FindButton = windowparts::button(this, stocktexts::Find, {640, 6, 112, 27}, "FindButton");

    salesModel =
        new StringGridModel({QStringLiteral("Дата"), QStringLiteral("Код"), QStringLiteral("Наименование"),
                             QStringLiteral("Кол-во"), QStringLiteral("Цена"), QStringLiteral("Сумма"),
                             stocktexts::ReturnedColumn},
                            this);
    SalesGrid = named(new StringGridView(this), "SalesGrid");
    SalesGrid->setGeometry(8, 40, 744, 300);
    SalesGrid->setModel(salesModel);
    SalesGrid->setAccessibleName(QStringLiteral("Продажи"));
    setUpGrid(*SalesGrid, {76, 50, 310, 60, 70, 80, 90});
    gridcommands::install(*SalesGrid, m_ctx, [this] {
        return gridcommands::Heading{
            windowTitle(),
            {stocktexts::SaleDay + u' ' + SaleDate->date().toString(QStringLiteral("dd.MM.yyyy"))},
            {}};
    });

    auto* qtyLabel = label(this, stocktexts::ReturnQty, {8, 356, 150, 17}, "LabelQty");
    QtyEdit = windowparts::edit(this, {160, 352, 80, 23}, "QtyEdit", 5);
    KeyFilter::install(*QtyEdit, KeyFilter::Count);
    qtyLabel->setBuddy(QtyEdit);
    auto* moneyLabel = label(this, stocktexts::ReturnMoney, {8, 388, 150, 17}, "LabelMoney");
    MoneyEdit = windowparts::edit(this, {160, 384, 80, 23}, "MoneyEdit", 6);
    KeyFilter::install(*MoneyEdit, KeyFilter::Price);
    moneyLabel->setBuddy(MoneyEdit);
    ReturnButton = windowparts::button(this, stocktexts::MakeReturn, {260, 366, 150, 30}, "ReturnButton",
                                       windowparts::EnterPresses::Nothing);
    CloseButton = windowparts::button(this, stocktexts::Close, {664, 402, 88, 30}, "CloseButton",
                                      windowparts::EnterPresses::Nothing);

    connectGuarded(this, m_ctx.ui, FindButton, &QPushButton::clicked, &ReturnDialog::find);
    connect(GoodsEdit, &QLineEdit::returnPressed, FindButton, &QPushButton::click);
    // The cast holds because SalesGrid was created above as a StringGridView, whose rowChosen
    // signal is needed here.
    connectGuarded(this, m_ctx.ui, static_cast<StringGridView*>(SalesGrid), &StringGridView::rowChosen,
                   &ReturnDialog::saleChosen);
    connectGuarded(this, m_ctx.ui, QtyEdit, &QLineEdit::textEdited, &ReturnDialog::qtyEdited);
    connectGuarded(this, m_ctx.ui, ReturnButton, &QPushButton::clicked, &ReturnDialog::ReturnButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

void ReturnDialog::prepareOpening()
{
    SaleDate->setDate(m_ctx.clock.now().date());
    // find() reads the date, so it follows setDate(). Text left in GoodsEdit from the last showing
    // still narrows the list.
    find();
    GoodsEdit->setFocus();
}

void ReturnDialog::find()
{
    m_sales = returns::findSales(m_ctx.state, SaleDate->date(), GoodsEdit->text());
    std::vector<QStringList> rows;
    for (const returns::Sale& s : m_sales)
        rows.push_back({s.record.SaleDate, s.record.Code, s.record.Name, s.record.Qty, s.record.Price,
                        s.record.Sum, QString::number(s.returned)});
    salesModel->setRows(std::move(rows));
    SalesGrid->clearSelection();
    // The old quantity and money belonged to a sale that is no longer selected. clear() does not
    // emit textEdited, so qtyEdited() is not run by it.
    QtyEdit->clear();
    MoneyEdit->clear();
}

const returns::Sale* ReturnDialog::chosen() const
{
    const int row = selectedGridRow(*SalesGrid);
    // Rows count from 1: with four sales row 4 gives m_sales[3], while 0 or 5 gives nullptr. The
    // pointer is good only until the next find(), which replaces m_sales.
    return row >= 1 && size_t(row) <= m_sales.size() ? &m_sales[size_t(row - 1)] : nullptr;
}

void ReturnDialog::saleChosen()
{
    const returns::Sale* sale = chosen();
    if (!sale)
        return;
    // All that is left of the sale is offered; the user may take less.
    QtyEdit->setText(QString::number(sale->left()));
    // setText() does not emit textEdited, so qtyEdited() does not follow and the money has to be
    // worked out here as well.
    MoneyEdit->setText(returns::moneyFor(sale->record, sale->left()));
}

void ReturnDialog::qtyEdited()
{
    const returns::Sale* sale = chosen();
    const auto qty = numbers::parseWhole(QtyEdit->text());
    // While the text is not a whole number the money stays as it was. Otherwise each edit of the
    // quantity replaces the sum, even one typed by hand.
    if (sale && qty)
        MoneyEdit->setText(returns::moneyFor(sale->record, *qty));
}

void ReturnDialog::ReturnButtonClick()
{
    const returns::Sale* sale = chosen();
    if (!sale) {
        m_ctx.ui.message(stocktexts::ChooseSale);
        return;
    }
    const auto qty = numbers::parseWhole(QtyEdit->text());
    if (!qty)
        throw SkladixError(
            QStringLiteral("Количество возврата «%1» не является целым числом").arg(QtyEdit->text()));
    // This is a copy because find() below replaces m_sales, while the message still needs the
    // name.
    const returns::Sale taken = *sale;
    const QString money = MoneyEdit->text().trimmed();
    // If this throws, nothing after it runs, and the quantity and the money stay in their fields
    // to be corrected.
    returns::returnGoods(m_ctx.state, taken, *qty, money, m_ctx.clock.now());
    emit goodsReturned();
    // The new search brings the returned column up to date and clears both fields, so the quantity
    // and the money had to be read into locals before it.
    find();
    m_ctx.ui.message(QStringLiteral("Возврат оформлен: %1, %2 шт., вернуть покупателю %3 %4")
                         .arg(taken.record.Name)
                         .arg(*qty)
                         .arg(numbers::general(*numbers::parseNumber(money)), m_ctx.state.Currency));
}
