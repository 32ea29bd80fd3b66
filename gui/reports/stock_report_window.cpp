/*
 * Shows what is in stock, for the current category or for all groups, with totals at purchase and
 * retail prices. Each change of the filter or the tree leads through load_s to fill, which builds
 * a report from the goods table in AppState and hands its listing to the model and its totals to
 * the labels. The chosen category is kept in the state, not in this window, so TreeView1Change
 * stores it there before filling and then announces it with a signal.
 */
#include "reports/stock_report_window.h"
#include "common/category_tree.h"
#include "common/grid_command_texts.h"
#include "common/window_parts.h"

#include "common/busy_texts.h"
#include "common/busy_work.h"
#include "common/category_tree.h"
#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/string_grid.h"
#include "reports/stock_report_build.h"
#include "reports/stock_report_model.h"
#include "store/app_state.h"
#include "store/category_file.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

using windowparts::label;

using windowparts::named;

} // namespace

TForm12::TForm12(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Отчеты. Остаток товара"));
    buildControls();
    connectHandlers();
    // This runs while the program starts, so an exception it throws (out of memory) is shown here.
    guarded(m_ctx.ui, [this] { fill(); });
}

void TForm12::buildControls()
{
    setFixedSize(760, 488);

    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setGeometry(8, 8, 161, 472);
    categorytree::setUp(*TreeView1);
    TreeView1->setAccessibleName(categorytree::AccessibleName);

    RadioButton2 = named(new QRadioButton(QStringLiteral("По выбранной группе"), this), "RadioButton2");
    RadioButton2->setGeometry(176, 8, 200, 21);
    // Checked before connectHandlers runs, so this starts no load_s; the constructor calls fill
    // itself once everything is connected. The tree is enabled from the start, which fits this
    // choice.
    RadioButton2->setChecked(true);
    RadioButton1 = named(new QRadioButton(QStringLiteral("По всем группам"), this), "RadioButton1");
    RadioButton1->setGeometry(176, 30, 200, 21);

    stockModel = new StockReportModel(this);
    StringGrid1 = named(new StringGridView(this), "StringGrid1");
    StringGrid1->setGeometry(176, 56, 576, 329);
    StringGrid1->setModel(stockModel);
    setUpGrid(*StringGrid1, {44, 286, 56, 90, 80});
    StringGrid1->setAccessibleName(QStringLiteral("Остаток товара"));
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The labels used here are created further down. This works because the callback reads them
    // when it is called, and by then holds the totals fill wrote last.
    gridcommands::install(*StringGrid1, m_ctx, [this] {
        const QString group = RadioButton1->isChecked()
                                  ? gridtexts::AllGroupsLine
                                  : gridtexts::CategoryLine + u' ' + m_ctx.state.CurrentCategory;
        return gridcommands::Heading{windowTitle(),
                                     {group},
                                     {Label4->text() + u' ' + Label1->text().trimmed(),
                                      Label5->text() + u' ' + Label2->text().trimmed()}};
    });

    Label3 = label(this, QStringLiteral("ИТОГО"), {176, 392, 200, 30}, "Label3");
    QFont big = Label3->font();
    big.setPixelSize(22);
    big.setBold(true);
    Label3->setFont(big);
    // A fixed-width font keeps the right-aligned totals under each other.
    QFont figures = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    figures.setPixelSize(15);
    figures.setBold(true);
    Label4 = label(this, QStringLiteral("По закупке:"), {176, 430, 80, 20}, "Label4");
    Label1 = label(this, QString(), {262, 428, 260, 22}, "Label1");
    Label5 = label(this, QStringLiteral("По рознице:"), {176, 458, 80, 20}, "Label5");
    Label2 = label(this, QString(), {262, 456, 260, 22}, "Label2");
    Label1->setFont(figures);
    Label2->setFont(figures);

    BitBtn1 = windowparts::button(this, QStringLiteral("Ок"), {664, 450, 88, 30}, "BitBtn1",
                                  windowparts::EnterPresses::Nothing);
}

void TForm12::connectHandlers()
{
    const auto on = [this](auto* sender, auto signal, void (TForm12::*handler)()) {
        connectGuarded(this, m_ctx.ui, sender, signal, handler);
    };
    on(TreeView1, &QTreeWidget::currentItemChanged, &TForm12::TreeView1Change);
    on(BitBtn1, &QPushButton::clicked, &TForm12::BitBtn1Click);
    connectGuardedWhenChecked(this, m_ctx.ui, RadioButton1, &TForm12::RadioButton1Click);
    connectGuardedWhenChecked(this, m_ctx.ui, RadioButton2, &TForm12::RadioButton2Click);
}

// The explicit load_s is needed because reading the tree again need not change its current item,
// and then TreeView1Change would not run although the goods may have changed.
void TForm12::prepareOpening()
{
    OpenList_s();
    load_s();
    StringGrid1->setFocus();
}

void TForm12::OpenList_s()
{
    categorytree::read(*TreeView1, m_ctx.state.storage());
}

void TForm12::load_s()
{
    // The object must be named and live until fill returns: fill asks work::stopped() while this
    // work is still going on.
    const BusyWork busy(m_ctx.ui, busytexts::Report);
    fill();
}

// Serves both start-up and load_s. With the group filter on and a category known to hold no goods,
// the builder gets a table of one blank item with count 1 in place of the whole goods table, and
// no goodsOrder. With the filter off that shortcut is never taken, whatever the current category
// is.
void TForm12::fill()
{
    const AppState& s = m_ctx.state;
    const bool group = RadioButton2->isChecked();
    // The report of a group known to be empty is that of a table without goods.
    stockreport::Report report =
        group && s.surelyNoGoodsIn(s.CurrentCategory)
            ? stockreport::build({GoodsItem{}}, 1, group, s.CurrentCategory, s.Currency)
            : stockreport::build(s.GoodsTable, s.GoodsCount, group, s.CurrentCategory, s.Currency,
                                 &s.goodsOrder);
    // Stopped, the former report stays.
    if (work::stopped())
        return;
    // Rows and totals are written together after the check for a stop, so they belong to the same
    // report. Moving the listing out leaves the two total texts intact for the lines below.
    stockModel->setListing(std::move(report.listing));
    Label1->setText(report.purchaseText);
    Label2->setText(report.retailText);
}

void TForm12::TreeView1Change()
{
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node)
        return;
    // The choice is the program's, not only this report's: the main window shows it as its own.
    m_ctx.state.chooseCategory(node->text(0));
    // fill filters by the state's CurrentCategory, so the choice has to be stored before this
    // call. The signal follows once this window shows the new category.
    load_s();
    emit categoryChosen(categorytree::indexOf(*TreeView1, node));
}

// The tree keeps its current item while disabled and CurrentCategory is not touched, so going back
// to RadioButton2 shows the same group again. Unlike in the sales report, both radio buttons
// refill the grid at once.
void TForm12::RadioButton1Click()
{
    TreeView1->setEnabled(false);
    load_s();
}

void TForm12::RadioButton2Click()
{
    TreeView1->setEnabled(true);
    load_s();
}

void TForm12::BitBtn1Click()
{
    close();
}
