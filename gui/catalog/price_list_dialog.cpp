/*
 * Shows the purchase, wholesale and retail price of one goods item in a read-only grid of three
 * rows and two columns. The constructor creates every cell once, and fill() then only replaces the
 * texts of the price column, so the dialog can be filled again for another item. The grid also
 * gets the common copy, export and print commands, which take the item's name from m_name.
 */
#include "catalog/price_list_dialog.h"

#include "common/grid_commands.h"
#include "common/window_parts.h"
#include "store/goods_item.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int RowHeight = 20;

} // namespace

TForm10::TForm10(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Цены"));

    StringGrid1 = new QTableWidget(3, 2, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("Цены"));
    // The height is three rows of 20 plus 4 pixels, 64 in all, so the rows fit without the scroll
    // bars turned off below.
    StringGrid1->setGeometry(8, 8, 184, 3 * RowHeight + 4);
    // Hiding this header also affects the grid commands: they pass on no column headings for a
    // grid whose horizontal header is hidden.
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(RowHeight);
    StringGrid1->setColumnWidth(0, 80);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click chooses a row, so that Ctrl+C copies it; Enter still presses "Ок".
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setFocusPolicy(Qt::ClickFocus);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString titles[] = {QStringLiteral("Закупка"), QStringLiteral("Опт"), QStringLiteral("Розница")};
    const QBrush shade = palette().brush(QPalette::Button);
    for (int r = 0; r < 3; ++r) {
        auto* title = new QTableWidgetItem(titles[r]);
        title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        title->setBackground(shade);
        StringGrid1->setItem(r, 0, title);
        // An empty item is set here because fill() uses item(r, 1) without a null check. The table
        // owns the items it is given.
        auto* price = new QTableWidgetItem;
        price->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        StringGrid1->setItem(r, 1, price);
    }

    // The heading is built anew whenever an export or a print asks for it, so it carries the name
    // from the latest fill(), not the one at construction.
    gridcommands::install(*StringGrid1, m_ctx, [this] {
        return gridcommands::Heading{windowTitle(), {m_name}, {}};
    });

    QPushButton* ok =
        windowparts::button(this, QStringLiteral("Ок"), {60, 3 * RowHeight + 20, 80, 25}, "BitBtn1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    windowparts::setFixed(*this, 200, 3 * RowHeight + 20 + 25 + 8);
}

void TForm10::fill(const GoodsItem& item)
{
    m_name = item.Name;
    // The grid outlives one filling, so a row chosen for the previous item would otherwise still
    // be highlighted.
    StringGrid1->clearSelection();
    StringGrid1->item(0, 1)->setText(item.PurchasePrice);
    StringGrid1->item(1, 1)->setText(item.WholesalePrice);
    StringGrid1->item(2, 1)->setText(item.RetailPrice);
}
