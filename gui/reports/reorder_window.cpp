/*
 * Lists the goods to reorder by supplier, for one category or for all, and passes on a request to
 * receive goods from the supplier of the selected row. prepareOpening comes before each showing
 * and settles m_group; load then builds the report from the goods table and fills the grid model
 * and the total. Both the radio buttons and the tree lead back to load. Once TreeView1Change has
 * set m_groupChosen, the window stops following the main window's category.
 */
#include "reports/reorder_window.h"

#include "common/category_tree.h"
#include "common/grid_command_texts.h"
#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "reports/reorder_build.h"
#include "reports/reorder_window_texts.h"
#include "store/app_state.h"
#include "store/category_file.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

using windowparts::named;

ReorderWindow::ReorderWindow(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("ReorderWindow"));
    setWindowTitle(reordertexts::Title);
    setFixedSize(1000, 488);

    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setGeometry(8, 8, 161, 472);
    categorytree::setUp(*TreeView1);
    TreeView1->setAccessibleName(categorytree::AccessibleName);

    RadioButton2 = named(new QRadioButton(reordertexts::SelectedGroup, this), "RadioButton2");
    RadioButton2->setGeometry(176, 8, 200, 21);
    // Checked before any signal is connected, so building the window does not run load.
    RadioButton2->setChecked(true);
    RadioButton1 = named(new QRadioButton(reordertexts::AllGroups, this), "RadioButton1");
    RadioButton1->setGeometry(176, 30, 200, 21);

    reorderModel = new StringGridModel(reorder::headers(), this);
    StringGrid1 = named(new StringGridView(this), "StringGrid1");
    StringGrid1->setGeometry(176, 56, 816, 369);
    StringGrid1->setModel(reorderModel);
    StringGrid1->setAccessibleName(reordertexts::Menu);
    // The widths add up to 810 in a view 816 wide, so a wider column has to be paid for by
    // another.
    setUpGrid(*StringGrid1, {120, 44, 180, 60, 52, 80, 64, 70, 140});
    // The heading is made when the lambda is called, so it carries the group and total shown at
    // that moment.
    gridcommands::install(*StringGrid1, m_ctx, [this] {
        const QString group =
            RadioButton1->isChecked() ? gridtexts::AllGroupsLine : gridtexts::CategoryLine + u' ' + m_group;
        return gridcommands::Heading{windowTitle(), {group}, {reordertexts::Total + u' ' + Label1->text()}};
    });

    windowparts::label(this, reordertexts::Total, {176, 438, 140, 22}, "Label2");
    Label1 = windowparts::label(this, QString(), {320, 436, 300, 24}, "Label1");
    QFont bold = Label1->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    Label1->setFont(bold);

    BitBtn1 = windowparts::button(this, reordertexts::Close, {904, 450, 88, 30}, "BitBtn1",
                                  windowparts::EnterPresses::Nothing);

    ReceiveButton = windowparts::button(this, reordertexts::Receive, {770, 450, 126, 30}, "ReceiveButton",
                                        windowparts::EnterPresses::Nothing);
    connectGuarded(this, m_ctx.ui, ReceiveButton, &QPushButton::clicked, &ReorderWindow::ReceiveButtonClick);
    connectGuarded(this, m_ctx.ui, TreeView1, &QTreeWidget::currentItemChanged,
                   &ReorderWindow::TreeView1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    // The two buttons exclude each other, so watching this one catches a switch either way and
    // loads once. The tree is disabled while all groups are listed, since its choice has no effect
    // then.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool all) {
        TreeView1->setEnabled(!all);
        guarded(m_ctx.ui, [&] { load(); });
    });
}

void ReorderWindow::prepareOpening()
{
    categorytree::read(*TreeView1, m_ctx.state.storage());
    // Until a category is chosen here the window starts on the main window's; the tree shows which.
    if (!m_groupChosen)
        m_group = m_ctx.state.noCurrentCategory ? QString() : m_ctx.state.CurrentCategory;
    // The search goes through all levels; when a name occurs more than once, the first match is
    // selected.
    const auto found = TreeView1->findItems(m_group, Qt::MatchExactly | Qt::MatchRecursive);
    if (!found.isEmpty() && (m_groupChosen || !m_ctx.state.noCurrentCategory)) {
        // Without the blocker, TreeView1Change would take this selection for the user's own, set
        // m_groupChosen and load an extra time.
        const QSignalBlocker blocker(TreeView1);
        TreeView1->setCurrentItem(found.first());
    }
    load();
    StringGrid1->setFocus();
}

// The report is built afresh from the goods table on each call. m_group is used as it stands, even
// if no tree item matched it.
void ReorderWindow::load()
{
    const AppState& s = m_ctx.state;
    const reorder::Report report =
        reorder::build(s.GoodsTable, s.GoodsCount, RadioButton2->isChecked(), m_group, s.Currency);
    reorderModel->setRows(report.rows(), report.subtotalRows());
    Label1->setText(report.totalText);
}

void ReorderWindow::TreeView1Change()
{
    // There is no current item when the tree is emptied; the group then stays as it was.
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node)
        return;
    // Like the sales report, this window keeps its own group and leaves the main window's choice alone.
    m_group = node->text(0);
    m_groupChosen = true;
    load();
}

void ReorderWindow::ReceiveButtonClick()
{
    const int row = selectedGridRow(*StringGrid1);
    const QString supplier = reorderModel->cell(row, 0);
    // Grid rows below 1 are not data rows, and a row with an empty first cell names no supplier;
    // both end in the message and no signal.
    if (row < 1 || supplier.isEmpty()) {
        m_ctx.ui.message(reordertexts::ChooseSupplier);
        return;
    }
    emit receivingAsked(supplier);
}
