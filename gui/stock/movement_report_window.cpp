/*
 * Shows logged goods movements over a date range, with the totals that came in and went out. The
 * date pickers, the radio buttons and the code field make up the filter, and build() reads them
 * afresh each time it runs. It hands them to movementreport::build with the whole log and the
 * goods table, then puts the result into the grid and the two total labels. prepareOpening()
 * resets the dates and builds at once; after that the build button runs the same build().
 */
#include "stock/movement_report_window.h"

#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "stock/movement_report.h"
#include "stock/stock_texts.h"
#include "store/app_state.h"
#include "store/clock.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using windowparts::label;
using windowparts::named;

namespace {

QDateEdit* datePicker(QWidget* parent, const QRect& geometry, const char* name)
{
    auto* d = named(new QDateEdit(parent), name);
    d->setGeometry(geometry);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

} // namespace

MovementReportWindow::MovementReportWindow(Context& context, QWidget* parent)
    : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("MovementReportWindow"));
    setWindowTitle(stocktexts::MovementsTitle);
    windowparts::setFixed(*this, 1000, 540);

    gridModel = new StringGridModel(movementreport::headers(), this);
    Grid = named(new StringGridView(this), "Grid");
    Grid->setGeometry(8, 8, 984, 440);
    Grid->setModel(gridModel);
    Grid->setAccessibleName(stocktexts::MovementsTitle);
    // The widths follow the order of movementreport::headers(), so a column added there needs one
    // here. They add up to 966 of the grid's 984 pixels.
    setUpGrid(*Grid, {72, 60, 90, 44, 164, 74, 46, 46, 56, 64, 250});
    // The lambda reads the date fields and the total labels, which are created further down, so it
    // must not be called before the constructor has finished.
    gridcommands::install(*Grid, m_ctx, [this] {
        const QString period = QStringLiteral("Период: с %1 по %2")
                                   .arg(DateFrom->date().toString(QStringLiteral("dd.MM.yyyy")),
                                        DateTo->date().toString(QStringLiteral("dd.MM.yyyy")));
        const QString which = OneItem->isChecked() ? stocktexts::CodeLabel + u' ' + CodeEdit->text().trimmed()
                                                   : stocktexts::AllGoods;
        return gridcommands::Heading{
            windowTitle(),
            {period, which},
            {stocktexts::CameIn + u' ' + InValue->text(), stocktexts::WentOut + u' ' + OutValue->text()}};
    });

    auto* from = label(this, stocktexts::ShowFrom, {8, 462, 140, 17}, "LabelFrom");
    DateFrom = datePicker(this, {150, 459, 104, 23}, "DateFrom");
    auto* till = label(this, stocktexts::Till, {262, 462, 20, 17}, "LabelTill");
    DateTo = datePicker(this, {284, 459, 104, 23}, "DateTo");
    from->setBuddy(DateFrom);
    till->setBuddy(DateTo);
    AllGoods = named(new QRadioButton(stocktexts::AllGoods, this), "AllGoods");
    AllGoods->setGeometry(8, 494, 140, 21);
    // Radio buttons with the same parent exclude each other, so checking one clears the other.
    AllGoods->setChecked(true);
    OneItem = named(new QRadioButton(stocktexts::OneItem, this), "OneItem");
    OneItem->setGeometry(150, 494, 136, 21);
    auto* codeLabel = label(this, stocktexts::CodeLabel, {288, 497, 30, 17}, "LabelCode");
    CodeEdit = windowparts::edit(this, {320, 493, 68, 23}, "CodeEdit", 6);
    codeLabel->setBuddy(CodeEdit);
    BuildButton = windowparts::button(this, stocktexts::Build, {400, 474, 104, 27}, "BuildButton",
                                      windowparts::EnterPresses::Nothing);

    label(this, stocktexts::CameIn, {540, 462, 80, 17}, "LabelIn");
    InValue = label(this, QStringLiteral("0"), {624, 462, 120, 17}, "InValue");
    label(this, stocktexts::WentOut, {540, 494, 80, 17}, "LabelOut");
    OutValue = label(this, QStringLiteral("0"), {624, 494, 120, 17}, "OutValue");
    CloseButton = windowparts::button(this, stocktexts::Close, {904, 502, 88, 30}, "CloseButton",
                                      windowparts::EnterPresses::Nothing);

    // Typing a code chooses the one item.
    connect(CodeEdit, &QLineEdit::textEdited, OneItem, [this] { OneItem->setChecked(true); });
    connectGuarded(this, m_ctx.ui, BuildButton, &QPushButton::clicked, &MovementReportWindow::build);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

void MovementReportWindow::prepareOpening()
{
    // The clock is read once, so both ends of the range fall on the same day even around midnight.
    // The radio choice and the code stay as they were at the last showing.
    const QDate today = m_ctx.clock.now().date();
    DateFrom->setDate(today);
    DateTo->setDate(today);
    build();
}

void MovementReportWindow::build()
{
    const AppState& s = m_ctx.state;
    // A log that yields no value counts as an empty one, so the old rows and totals are still
    // replaced and do not linger on screen.
    const auto log = s.storage().readMovements();
    // While AllGoods is checked an empty string is passed, so a code left in CodeEdit has no
    // effect on the report.
    const movementreport::Report report = movementreport::build(
        log.value_or(std::vector<Movement>{}), s.GoodsTable, s.GoodsCount,
        {DateFrom->date(), DateTo->date(), OneItem->isChecked() ? CodeEdit->text() : QString()});
    gridModel->setRows(report.rows);
    InValue->setText(QString::number(report.in));
    OutValue->setText(QString::number(report.out));
}
