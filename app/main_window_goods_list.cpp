// The goods list of the main window: filling, row selection, search and the price text.

#include "app/main_window.h"
#include "catalog/goods_list_model.h"
#include "catalog/goods_list_rows.h"
#include "common/category_tree.h"
#include "common/grid_view.h"
#include "common/string_grid.h"
#include "store/app_state.h"
#include "store/numbers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

const QString FixedSuffix = QStringLiteral(" грн");

void makeCurrent(QTableView& grid, int modelRow)
{
    const QModelIndex index = grid.model()->index(modelRow, 0);
    grid.selectionModel()->setCurrentIndex(index,
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

void TForm1::Load()
{
    AppState& s = m_ctx.state;
    GoodsListing listing = goodsListing(s);
    // The current row keeps its index, or moves to the last row; neither counts as a selection.
    const int current = std::max(0, StringGrid1->currentIndex().row());
    goodsModel->setListing(std::move(listing));
    const int shown = std::min(current, goodsModel->rowCount() - 1);
    makeCurrent(*StringGrid1, shown);
    // A row past the end of the shorter list holds no goods: the commands act on the highlighted last row.
    if (s.SelectedRow > goodsModel->rowCount())
        s.SelectedRow = shown + 1;
}

void TForm1::TreeView1Change()
{
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node)
        return;
    m_ctx.state.chooseCategory(node->text(0));
    showFromFirstRow();
}

void TForm1::TreeView1Click()
{
    if (const QTreeWidgetItem* node = TreeView1->currentItem())
        m_ctx.state.chooseCategory(node->text(0));
}

void TForm1::showFromFirstRow()
{
    AppState& s = m_ctx.state;
    s.SelectedRow = 1;
    Load();
    makeCurrent(*StringGrid1, 0);
    StringGrid1->scrollToTop();
    // The price line shows the goods the commands now act on, or nothing over a category without goods.
    const auto code = numbers::parseWhole(selectedRowCodeText());
    if (!code || *code < 1 || *code >= s.GoodsCount) {
        showPrice(QString());
        return;
    }
    s.SelectedCode = *code;
    showPrice(s.GoodsTable[size_t(*code)].price(PriceType()) + u' ' + s.Currency);
}

void TForm1::showChangedPrice(const Storage::Change& change)
{
    AppState& s = m_ctx.state;
    const qint32 code = s.SelectedCode;
    if (code < 1 || code >= s.GoodsCount ||
        (!change.allGoods && std::find(change.goods.begin(), change.goods.end(), code) == change.goods.end()))
        return;
    // In the form the line shows it in; an empty line stays empty.
    const QString shown = Label2->text();
    for (const QString& suffix : {u' ' + s.Currency, FixedSuffix}) {
        if (!shown.isEmpty() && shown.endsWith(suffix)) {
            showPrice(s.GoodsTable[size_t(code)].price(PriceType()) + suffix);
            return;
        }
    }
}

bool TForm1::selectCurrentNode(qsizetype preferred)
{
    const QString& text = m_ctx.state.CurrentCategory;
    QTreeWidgetItem* node = categorytree::itemAt(*TreeView1, preferred);
    if (!node || node->text(0) != text) {
        const auto found = TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        node = found.isEmpty() ? nullptr : found.first();
    }
    const QSignalBlocker blocker(TreeView1);
    TreeView1->setCurrentItem(node);
    if (!node) {
        TreeView1->clearSelection();
        return false;
    }
    TreeView1->scrollToItem(node);
    return true;
}

void TForm1::showCurrentCategory(qsizetype node)
{
    // New goods go only into a category the tree shows as chosen.
    if (!selectCurrentNode(node))
        m_ctx.state.dropCurrentCategory();
    showFromFirstRow();
}

void TForm1::StringGrid1Click()
{
    AppState& s = m_ctx.state;
    s.SelectedRow = selectedGridRow(*StringGrid1);
    BitBtn5->setEnabled(true);
    BitBtn3->setEnabled(true);
    BitBtn9->setEnabled(true);
    // A row without a goods code (the empty row) changes neither the code nor the price text.
    const auto code = numbers::parseWhole(selectedRowCodeText());
    if (!code || *code < 1 || *code >= s.GoodsCount)
        return;
    s.SelectedCode = *code;
    showPrice(s.GoodsTable[size_t(*code)].price(PriceType()) + u' ' + s.Currency);
}

void TForm1::StringGrid1DblClick()
{
    AppState& s = m_ctx.state;
    s.SelectedRow = selectedGridRow(*StringGrid1);
    const auto code = numbers::parseWhole(selectedRowCodeText());
    if (code) {
        s.SelectedCode = *code;
        BitBtn5->setEnabled(true);
        BitBtn3->setEnabled(true);
        BitBtn9->setEnabled(true);
        if (*code >= 1 && *code < s.GoodsCount)
            showPrice(s.GoodsTable[size_t(*code)].price(PriceType()) + FixedSuffix);
    }
    // Editing opens in every case, enabled or not; it reports a row without goods itself.
    BitBtn5Click();
}

void TForm1::Edit1KeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        StringGrid1DblClick();
}

void TForm1::Edit1Change()
{
    const QString text = Edit1->text();
    const int rows = goodsModel->rowCount();
    for (int r = 0; r < rows; ++r) {
        if (!goodsModel->cell(r + 1, 1).startsWith(text, Qt::CaseSensitive))
            continue;
        if (StringGrid1->currentIndex().row() != r) {
            makeCurrent(*StringGrid1, r);
            StringGrid1->scrollTo(StringGrid1->currentIndex());
            StringGrid1Click();
        }
        return;
    }
}

void TForm1::ComboBox1Change()
{
    change();
}

void TForm1::change()
{
    AppState& s = m_ctx.state;
    s.SelectedCode = selectedRowCode();
    showPrice(s.item(s.SelectedCode).price(PriceType()) + FixedSuffix);
}
