/*
 * Shows the sales for a range of dates, for all groups or one chosen group, and lets the user
 * strike a record out of the journal. The pickers, the radio buttons and AppState together form a
 * query; showBuild passes it to a builder function, then gives the rows to the model and the
 * totals to the labels. The journal's bytes are held both by SaleRows and by the model. Hiding the
 * window exchanges them for m_letGo, and readBackCopy turns that back into bytes, so the two must
 * stay paired.
 */
#include "reports/sales_report_window.h"
#include "common/category_tree.h"
#include "common/grid_command_texts.h"
#include "common/window_parts.h"

#include "common/busy_texts.h"
#include "common/busy_work.h"
#include "common/category_tree.h"
#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/string_grid.h"
#include "reports/sales_report_model.h"
#include "reports/strike_out.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/clock.h"

#include <QDateEdit>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using windowparts::label;

using windowparts::named;

QDateEdit* datePicker(QWidget* parent, const QRect& geometry, const char* name)
{
    auto* d = named(new QDateEdit(parent), name);
    d->setGeometry(geometry);
    d->setCalendarPopup(true);
    // The grid heading in buildControls writes the same day.month.year pattern out again, so a
    // change here needs the same change there for picker and heading to agree.
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

} // namespace

// FormCreate comes last because it writes to widgets that buildControls makes. The handlers are
// connected by then, so checking RadioButton1 there can already reach RadioButton1Click, which
// does no more than disable the tree, as FormCreate does itself.
TForm8::TForm8(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Отчет. Продажа"));
    buildControls();
    connectHandlers();
    FormCreate();
}

void TForm8::buildControls()
{
    setFixedSize(1000, 528);

    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setGeometry(8, 8, 161, 512);
    categorytree::setUp(*TreeView1);
    TreeView1->setAccessibleName(categorytree::AccessibleName);

    reportModel = new SalesReportModel(this);
    StringGrid1 = named(new StringGridView(this), "StringGrid1");
    StringGrid1->setGeometry(176, 8, 816, 441);
    StringGrid1->setModel(reportModel);
    setUpGrid(*StringGrid1, {72, 132, 44, 210, 48, 52, 52, 60, 60, 50});
    StringGrid1->setAccessibleName(QStringLiteral("Продажи"));
    // The callback reads the controls when it is called, not when it is installed. That is why it
    // can be handed over here although the pickers, radio buttons and labels it uses are created
    // further down.
    gridcommands::install(*StringGrid1, m_ctx, [this] {
        const QString period = QStringLiteral("Период: с %1 по %2")
                                   .arg(DateTimePicker1->date().toString(QStringLiteral("dd.MM.yyyy")),
                                        DateTimePicker2->date().toString(QStringLiteral("dd.MM.yyyy")));
        const QString group = RadioButton2->isChecked()
                                  ? gridtexts::CategoryLine + u' ' + m_ctx.state.ReportGroup
                                  : gridtexts::AllGroupsLine;
        return gridcommands::Heading{
            windowTitle(),
            {period, group},
            {Label4->text() + u' ' + Label3->text(), Label5->text() + u' ' + Label6->text()}};
    });

    Label1 = label(this, QStringLiteral("Показать отчет с"), {176, 462, 100, 17}, "Label1");
    DateTimePicker1 = datePicker(this, {280, 459, 104, 23}, "DateTimePicker1");
    Label2 = label(this, QStringLiteral("по"), {392, 462, 20, 17}, "Label2");
    DateTimePicker2 = datePicker(this, {414, 459, 104, 23}, "DateTimePicker2");
    Label1->setBuddy(DateTimePicker1);
    Label2->setBuddy(DateTimePicker2);
    RadioButton1 = named(new QRadioButton(QStringLiteral("По все группам"), this), "RadioButton1");
    RadioButton1->setGeometry(176, 492, 120, 21);
    RadioButton2 = named(new QRadioButton(QStringLiteral("По выбранной"), this), "RadioButton2");
    RadioButton2->setGeometry(300, 492, 110, 21);
    BitBtn1 = windowparts::button(this, QStringLiteral("Построить"), {414, 489, 104, 27}, "BitBtn1",
                                  windowparts::EnterPresses::Nothing);

    Label4 = label(this, QStringLiteral("Прибыль:"), {560, 462, 64, 17}, "Label4");
    Label3 = label(this, QString(), {628, 458, 220, 24}, "Label3");
    Label5 = label(this, QStringLiteral("Выручка:"), {560, 494, 64, 17}, "Label5");
    Label6 = label(this, QString(), {628, 490, 220, 24}, "Label6");
    for (QLabel* value : {Label3, Label6}) {
        QFont f = value->font();
        f.setPixelSize(16);
        f.setBold(true);
        value->setFont(f);
    }
    BitBtn2 = windowparts::button(this, QStringLiteral("Удалить запись"), {880, 459, 112, 23}, "BitBtn2",
                                  windowparts::EnterPresses::Nothing);
}

void TForm8::connectHandlers()
{
    // Handlers take no arguments, so whatever a signal carries is dropped. TreeView1Change, for
    // one, asks the tree for its current item instead of receiving it.
    const auto on = [this](auto* sender, auto signal, void (TForm8::*handler)()) {
        connectGuarded(this, m_ctx.ui, sender, signal, handler);
    };
    on(BitBtn1, &QPushButton::clicked, &TForm8::BitBtn1Click);
    on(BitBtn2, &QPushButton::clicked, &TForm8::BitBtn2Click);
    on(StringGrid1, &StringGridView::rowChosen, &TForm8::StringGrid1Click);
    on(TreeView1, &QTreeWidget::currentItemChanged, &TForm8::TreeView1Change);
    connectGuardedWhenChecked(this, m_ctx.ui, RadioButton1, &TForm8::RadioButton1Click);
    connectGuardedWhenChecked(this, m_ctx.ui, RadioButton2, &TForm8::RadioButton2Click);
}

void TForm8::FormCreate()
{
    reportModel->clear();
    // Row numbers in the state count from 1, so this stands for the first listed row and the first
    // build with rows will mark it.
    m_ctx.state.ReportRow = 1;
    Label3->setText(QStringLiteral("0"));
    Label6->setText(QStringLiteral("0"));
    RadioButton1->setChecked(true);
    TreeView1->setEnabled(false);
}

// No build starts from setting the dates, since connectHandlers leaves the pickers unconnected;
// the new range counts from the next build on. The copy is read back before the tree, so that a
// build set off by a change of the current item would find the journal's records in place.
void TForm8::prepareOpening()
{
    const QDate today = m_ctx.clock.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    readBackCopy();
    OpenList_o();
    StringGrid1->setFocus();
}

void TForm8::readBackCopy()
{
    if (!m_letGo)
        return;
    AppState& s = m_ctx.state;
    auto copy = journalcopy::readBack(s.storage(), *m_letGo);
    // The token is spent whether or not the reading succeeded. Left set after a failure, it would
    // make hideEvent return early and keep the next copy in memory.
    m_letGo.reset();
    if (!copy) {
        // Changed by another program meanwhile: the rows' texts are gone.
        reportModel->clear();
        return;
    }
    reportModel->setRecords(*copy);
    // The journal gets the bytes back if it is still the generation the rows were built from.
    // Otherwise the model alone keeps them, to go on showing its rows, and SaleRows stays as it
    // is. QByteArray shares its buffer, so two holders do not mean two copies.
    if (reportModel->generation() == s.SaleRows.generation)
        s.SaleRows.records = *copy;
}

void TForm8::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised, and is no
    // closing. With m_letGo already set the bytes are gone, and a second pass would replace the
    // token with one for nothing.
    AppState& s = m_ctx.state;
    // Closed, the window lets its copy of the journal go. Only a copy the journal still begins with can be
    // read back: not one a restore has cut back, whose rows the grid still shows.
    if (event->spontaneous() || m_letGo || reportModel->generation() != s.SaleRows.generation)
        return;
    // Both holders have to give the shared buffer up: if either the model or SaleRows kept its
    // reference, the memory would stay in use.
    QByteArray records = reportModel->takeRecords();
    s.SaleRows.records = QByteArray();
    m_letGo = journalcopy::letGo(records);
}

void TForm8::OpenList_o()
{
    categorytree::read(*TreeView1, m_ctx.state.storage());
}

// This builder gets the storage as well as SaleRows, unlike the rebuild after a strike-out, which
// works from SaleRows alone.
void TForm8::build(bool stoppable)
{
    AppState& s = m_ctx.state;
    showBuild(
        [&s](const salesreport::Query& query) { return salesreport::build(s.storage(), s.SaleRows, query); },
        stoppable);
}

// Calls the builder once and touches labels and model only after it has returned, so an exception
// from it leaves the former report on screen.
void TForm8::showBuild(const std::function<salesreport::Report(const salesreport::Query&)>& made,
                       bool stoppable)
{
    AppState& s = m_ctx.state;
    // A new build brings its own records. An old token kept beside them would make readBackCopy
    // put the former bytes under the new rows.
    m_letGo.reset();
    QStringList messages;
    {
        // ReportGroup is passed along even when all groups are wanted; the flag before it tells
        // which case applies.
        const salesreport::Query query{DateTimePicker1->date(), DateTimePicker2->date(),
                                       RadioButton2->isChecked(), s.ReportGroup, s.Currency};
        salesreport::Report report;
        {
            // The former rows stay until the new ones are built: a build the user stops leaves them.
            const BusyWork busy(m_ctx.ui, busytexts::Report, 0, stoppable);
            report = made(query);
            if (busy.stopped())
                return;
        }
        // The texts are taken out before the report is moved into the model, and shown once rows
        // and totals are in place.
        messages = report.messages;
        Label3->setText(report.profitText);
        Label6->setText(report.revenueText);
        reportModel->setReport(std::move(report));
        // The row last chosen stays marked, as far as it is still listed.
        if (s.ReportRow >= 1 && s.ReportRow <= reportModel->listedRows()) {
            // ReportRow 3 marks model row 2, as the model counts from 0. With ReportRow 5 and
            // three listed rows the condition above fails and nothing is marked.
            const QModelIndex index = reportModel->index(s.ReportRow - 1, 0);
            StringGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
        }
    }
    for (const QString& text : messages)
        m_ctx.ui.message(text);
}

void TForm8::BitBtn1Click()
{
    build();
}

void TForm8::BitBtn2Click()
{
    AppState& s = m_ctx.state;
    // Rows of a build whose journal copy was replaced or cut back since (a restore) carry no position.
    const auto position =
        salesreport::strikablePosition(s, reportModel->position(s.ReportRow), reportModel->generation());
    if (!position) {
        m_ctx.ui.message(QStringLiteral("Данное поле пустое!"));
        return;
    }
    if (!m_ctx.ui.confirm(QStringLiteral("Вы действительно хотите удалить данную запись?")))
        return;
    // The record is struck out first and its position then handed to the rebuild. If strikeOut
    // throws, the rows on screen stay as they were.
    salesreport::strikeOut(s, *position);
    // The rows on screen no longer show the journal: this build is not to be stopped.
    showBuild(
        [&s, position](const salesreport::Query& query) {
            return salesreport::rebuildStruckOut(s.SaleRows, *position, query);
        },
        false);
}

void TForm8::StringGrid1Click()
{
    // Without a selected row the number is not positive and the last choice is kept, which
    // showBuild needs to mark the row again.
    if (const int row = selectedGridRow(*StringGrid1); row > 0)
        m_ctx.state.ReportRow = row;
}

// Switching the filter does not rebuild here: the rows stay until the build button is pressed or a
// tree node is chosen.
void TForm8::RadioButton1Click()
{
    TreeView1->setEnabled(false);
}

void TForm8::RadioButton2Click()
{
    TreeView1->setEnabled(true);
}

void TForm8::TreeView1Change()
{
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node)
        return;
    // The group has to be stored before build, because showBuild takes it from the state and not
    // from the tree. When the tree has no current item, the former group stays and nothing is
    // built.
    m_ctx.state.ReportGroup = node->text(0);
    build();
}
