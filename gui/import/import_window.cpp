/*
 * Takes goods from a CSV file through reading, preview and check to the import itself.
 * prepareOpening comes before each showing: it loads m_bytes and m_settings, sets the reading
 * choices and calls reparse. A later change of encoding, separator or header parses the same bytes
 * again into m_rows, redraws the preview and refills the column boxes. Both buttons go through
 * checked, which plans from m_rows and the current choices and gives the plan out only when no row
 * is refused. ImportClick then asks, keeps the choices, applies the plan, signals and closes.
 */
#include "import/import_window.h"

#include "common/guard.h"
#include "common/window_parts.h"
#include "import/import_command.h"
#include "import/import_plan.h"
#include "import/import_texts.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/file_io.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using windowparts::named;

namespace {

// A file much larger than any shop's goods list is no goods list.
constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

// The accessible name is the title less its last character, so a title passed here has to end in
// one that can be spared, such as a colon.
QTableWidget* grid(QWidget* parent, const char* name, const QString& title)
{
    auto* table = named(new QTableWidget(parent), name);
    QString accessible = title;
    accessible.chop(1);
    table->setAccessibleName(accessible);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setDefaultSectionSize(20);
    return table;
}

// A label beside an input, which names it.
void labelled(QBoxLayout* layout, const QString& text, QWidget* input)
{
    // The label takes the input's parent, so the input has to be created under its final parent
    // before this call.
    auto* label = new QLabel(text, input->parentWidget());
    label->setBuddy(input);
    QString name = text;
    name.chop(1);
    input->setAccessibleName(name);
    layout->addWidget(label);
    layout->addWidget(input);
}

} // namespace

ImportWindow::ImportWindow(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(importtexts::Title);
    windowparts::setFixed(*this, 900, 640);

    auto* layout = new QVBoxLayout(this);
    FileLabel = named(new QLabel(this), "FileLabel");
    FileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(FileLabel);

    auto* reading = new QHBoxLayout;
    EncodingBox = named(new QComboBox(this), "EncodingBox");
    // reparse takes index 0 as UTF-8 and any other as Windows-1251, and prepareOpening sets the
    // index by the same rule.
    EncodingBox->addItems({QStringLiteral("UTF-8"), QStringLiteral("Windows-1251")});
    labelled(reading, importtexts::Encoding, EncodingBox);
    reading->addSpacing(16);
    SeparatorBox = named(new QComboBox(this), "SeparatorBox");
    // The order has to follow the values of csvtable::Separator: the index is cast to that type in
    // reparse and back in prepareOpening.
    SeparatorBox->addItems({importtexts::Semicolon, importtexts::Comma, importtexts::Tab});
    labelled(reading, importtexts::Separator, SeparatorBox);
    reading->addSpacing(16);
    HeaderBox = named(new QCheckBox(importtexts::Header, this), "HeaderBox");
    reading->addWidget(HeaderBox);
    reading->addStretch();
    layout->addLayout(reading);

    layout->addWidget(new QLabel(importtexts::Preview, this));
    PreviewGrid = grid(this, "PreviewGrid", importtexts::Preview);
    layout->addWidget(PreviewGrid, 3);

    auto* columns = new QGroupBox(importtexts::Columns, this);
    auto* columnGrid = new QGridLayout(columns);
    for (int f = 0; f < importsettings::FieldCount; ++f) {
        const auto field = importsettings::Field(f);
        auto* box = new QComboBox(columns);
        box->setObjectName(QStringLiteral("ColumnBox%1").arg(f));
        box->setAccessibleName(importsettings::label(field));
        box->setMinimumWidth(150);
        ColumnBoxes[size_t(f)] = box;
        // Fields run down five rows, then go on in the next pair of columns: field 7 gets row 2,
        // its label in column 2 and its box in column 3. The choices below start at column 4,
        // which leaves room for ten fields.
        const int row = f % 5;
        const int column = f / 5 * 2;
        auto* label = new QLabel(importsettings::label(field), columns);
        label->setBuddy(box);
        columnGrid->addWidget(label, row, column);
        columnGrid->addWidget(box, row, column + 1);
    }
    auto* choices = new QVBoxLayout;
    // The two buttons share a parent, which makes them exclude each other.
    ByCodeButton = named(new QRadioButton(importtexts::ByCode, columns), "ByCodeButton");
    ByBarcodeButton = named(new QRadioButton(importtexts::ByBarcode, columns), "ByBarcodeButton");
    ByCodeButton->setChecked(true);
    choices->addWidget(ByCodeButton);
    choices->addWidget(ByBarcodeButton);
    CategoryBox = named(new QComboBox(columns), "CategoryBox");
    labelled(choices, importtexts::Category, CategoryBox);
    choices->addStretch();
    columnGrid->addLayout(choices, 0, 4, 5, 1);
    columnGrid->setColumnStretch(4, 1);
    layout->addWidget(columns);

    layout->addWidget(new QLabel(importtexts::Refused, this));
    RefusedGrid = grid(this, "RefusedGrid", importtexts::Refused);
    RefusedGrid->setColumnCount(2);
    RefusedGrid->setHorizontalHeaderLabels({importtexts::LineColumn, importtexts::ReasonColumn});
    RefusedGrid->horizontalHeader()->setStretchLastSection(true);
    RefusedGrid->verticalHeader()->hide();
    RefusedGrid->setColumnWidth(0, 70);
    layout->addWidget(RefusedGrid, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CheckButton = named(new QPushButton(importtexts::Check, this), "CheckButton");
    ImportButton = named(new QPushButton(importtexts::Import, this), "ImportButton");
    CloseButton = named(new QPushButton(importtexts::Close, this), "CloseButton");
    for (QPushButton* button : {CheckButton, ImportButton, CloseButton}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in
        // another input would then click one of them.
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // The lambda takes no arguments, so it fits both the index and the toggled signals. These also
    // fire when code changes the value, which is why prepareOpening blocks them.
    const auto reparseGuarded = [this] { guarded(m_ctx.ui, [&] { reparse(); }); };
    connect(EncodingBox, &QComboBox::currentIndexChanged, this, reparseGuarded);
    connect(SeparatorBox, &QComboBox::currentIndexChanged, this, reparseGuarded);
    connect(HeaderBox, &QCheckBox::toggled, this, reparseGuarded);
    connectGuarded(this, m_ctx.ui, CheckButton, &QPushButton::clicked, &ImportWindow::CheckClick);
    connectGuarded(this, m_ctx.ui, ImportButton, &QPushButton::clicked, &ImportWindow::ImportClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

// A refused file returns before any member is touched, so the bytes, rows and settings of the
// former one stay.
bool ImportWindow::prepareOpening(const QString& path)
{
    // A file past the limit is refused rather than imported in part.
    const auto bytes = fileio::readStart(path, MaxFileBytes + 1);
    // One byte more than the limit was asked for: a file of exactly 268435456 bytes passes, while
    // a result of 268435457 shows that the file goes on past the limit.
    if (!bytes || bytes->size() > MaxFileBytes) {
        m_ctx.ui.message(importtexts::CannotRead);
        return false;
    }
    m_bytes = *bytes;
    m_settings = importsettings::read(m_ctx.state.dataDir);
    FileLabel->setText(QFileInfo(path).absoluteFilePath());
    const csvtable::Encoding encoding = csvtable::guessEncoding(m_bytes);
    // The separator is looked for in decoded text, so the encoding has to be guessed first.
    const csvtable::Separator separator = csvtable::guessSeparator(csvtable::decode(m_bytes, encoding));
    {
        // Unblocked, each of these changes could start a parse of its own while the column boxes
        // still hold the former file's choices. The one reparse at the end covers them all.
        const QSignalBlocker a(EncodingBox), b(SeparatorBox), c(HeaderBox);
        EncodingBox->setCurrentIndex(encoding == csvtable::Encoding::Utf8 ? 0 : 1);
        SeparatorBox->setCurrentIndex(int(separator));
        HeaderBox->setChecked(m_settings.header);
    }
    // The checked button of an exclusive pair cannot be unchecked directly, so the call that
    // passes false changes nothing and the one that passes true does the switching.
    ByBarcodeButton->setChecked(m_settings.match == importsettings::Match::ByBarcode);
    ByCodeButton->setChecked(m_settings.match == importsettings::Match::ByCode);

    CategoryBox->clear();
    // The shown text is indented by two spaces a level, four at depth 2. The plain name goes in as
    // item data, and that is what findData and chosen work with.
    for (const categoryfile::Node& node : m_ctx.state.Categories)
        CategoryBox->addItem(QString(node.depth * 2, u' ') + node.text, node.text);
    // A category kept from the last import wins; without one the main window's current category is
    // used, unless there is none.
    const QString wanted = m_settings.category.isEmpty() && !m_ctx.state.noCurrentCategory
                               ? m_ctx.state.CurrentCategory
                               : m_settings.category;
    const int at = CategoryBox->findData(wanted);
    // An unknown category falls back to the first item. With no categories at all the index stays
    // -1, which ImportClick tests for.
    CategoryBox->setCurrentIndex(at >= 0 ? at : 0);
    RefusedGrid->setRowCount(0);
    // An empty box tells fillColumns to start from the settings or the header names instead of
    // keeping the index now chosen.
    for (QComboBox* box : ColumnBoxes)
        box->clear();
    reparse();
    return true;
}

void ImportWindow::reparse()
{
    const auto encoding =
        EncodingBox->currentIndex() == 0 ? csvtable::Encoding::Utf8 : csvtable::Encoding::Cp1251;
    m_rows = csvtable::parse(csvtable::decode(m_bytes, encoding),
                             csvtable::Separator(SeparatorBox->currentIndex()));
    qsizetype width = 0;
    // Rows may differ in length, so the widest one sets the number of columns.
    for (const csvtable::Row& row : m_rows.rows)
        width = std::max(width, row.size());
    // A ticked header box counts only when there is a row to be the header, so front() is not
    // called on an empty list.
    const bool header = HeaderBox->isChecked() && !m_rows.rows.empty();
    const size_t first = header ? 1 : 0;
    // The inner minimum keeps the unsigned subtraction from wrapping below zero. With a header, 25
    // rows leave 24 and 10 are shown; a lone header row leaves 0.
    const size_t shown =
        std::min(m_rows.rows.size() - std::min(first, m_rows.rows.size()), size_t(PreviewRows));
    PreviewGrid->clear();
    PreviewGrid->setColumnCount(int(width));
    PreviewGrid->setRowCount(int(shown));
    for (int c = 0; c < int(width); ++c) {
        QString title = QString::number(c + 1);
        // A header row shorter than the widest row leaves the remaining columns with their number
        // alone.
        if (header && c < m_rows.rows.front().size())
            title += u' ' + m_rows.rows.front()[c];
        PreviewGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
    }
    for (size_t r = 0; r < shown; ++r) {
        const csvtable::Row& row = m_rows.rows[first + r];
        // The row is titled with the line recorded by the parser, not with its index, so
        // m_rows.lines has to run parallel to m_rows.rows.
        PreviewGrid->setVerticalHeaderItem(int(r),
                                           new QTableWidgetItem(QString::number(m_rows.lines[first + r])));
        for (int c = 0; c < row.size(); ++c)
            PreviewGrid->setItem(int(r), c, new QTableWidgetItem(row[c]));
    }
    PreviewGrid->resizeColumnsToContents();
    // This comes last because fillColumns takes the number of columns from the preview grid.
    fillColumns();
}

// In each box index 0 means no column and index n means column n counted from 1, so an index can
// be stored in the settings as it is.
void ImportWindow::fillColumns()
{
    const QStringList headers =
        HeaderBox->isChecked() && !m_rows.rows.empty() ? m_rows.rows.front() : QStringList();
    const int width = PreviewGrid->columnCount();
    // A first import, with no columns kept, starts from the columns the header row names.
    const bool noneKept =
        std::all_of(m_settings.columns.begin(), m_settings.columns.end(), [](int c) { return c == 0; });
    // Inside this function the local variable hides windowparts::named.
    const auto named = importsettings::columnsNamed(headers);
    for (int f = 0; f < importsettings::FieldCount; ++f) {
        QComboBox* box = ColumnBoxes[size_t(f)];
        // A filled box keeps its choice across a new parse. An empty one takes the column named by
        // the header on a first import, otherwise the column kept in the settings.
        const int keep = box->count() > 0 ? box->currentIndex()
                         : noneKept       ? named[size_t(f)]
                                          : m_settings.columns[size_t(f)];
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItem(importtexts::NoColumn);
        for (int c = 0; c < width; ++c)
            box->addItem(c < headers.size() ? QStringLiteral("%1: %2").arg(c + 1).arg(headers[c])
                                            : QString::number(c + 1));
        // A choice past the last column falls back to no column: 4 in a file of 3 columns becomes
        // 0.
        box->setCurrentIndex(keep >= 0 && keep <= width ? keep : 0);
    }
}

importsettings::Settings ImportWindow::chosen() const
{
    importsettings::Settings s;
    // An empty box reports -1, which is stored as 0, no column.
    for (int f = 0; f < importsettings::FieldCount; ++f)
        s.columns[size_t(f)] = std::max(0, ColumnBoxes[size_t(f)]->currentIndex());
    s.match = ByBarcodeButton->isChecked() ? importsettings::Match::ByBarcode : importsettings::Match::ByCode;
    s.header = HeaderBox->isChecked();
    // The item data is the bare name, without the indent of the shown text; it is empty when
    // nothing is selected.
    s.category = CategoryBox->currentData().toString();
    return s;
}

// The plan is made anew on each call, so it always matches the choices on screen. The refused rows
// are listed before any message, and a single one holds back the whole import.
std::optional<goodsimport::Plan> ImportWindow::checked()
{
    const goodsimport::Plan plan = goodsimport::plan(m_ctx.state, m_rows, chosen());
    RefusedGrid->setRowCount(int(plan.refused.size()));
    for (size_t r = 0; r < plan.refused.size(); ++r) {
        RefusedGrid->setItem(int(r), 0, new QTableWidgetItem(QString::number(plan.refused[r].line)));
        RefusedGrid->setItem(int(r), 1, new QTableWidgetItem(plan.refused[r].reason));
    }
    // Tested first, so a file with nothing to take gets this message rather than a count of
    // refused rows.
    if (plan.rows == 0) {
        m_ctx.ui.message(importtexts::NoRows);
        return std::nullopt;
    }
    if (!plan.refused.empty()) {
        m_ctx.ui.message(importtexts::NotImported.arg(plan.refused.size()));
        return std::nullopt;
    }
    return plan;
}

// Runs the same check as an import and then drops the plan; nothing is applied.
void ImportWindow::CheckClick()
{
    if (const auto plan = checked())
        m_ctx.ui.message(importtexts::Checked.arg(plan->updates.size()).arg(plan->added.size()));
}

void ImportWindow::ImportClick()
{
    const auto checkedPlan = checked();
    if (!checkedPlan)
        return;
    const goodsimport::Plan& plan = *checkedPlan;
    const importsettings::Settings settings = chosen();
    // Only added goods need a category, so a plan of updates alone goes through without one.
    if (!plan.added.empty() && CategoryBox->currentIndex() < 0) {
        m_ctx.ui.message(importtexts::NoCategory);
        return;
    }
    if (!m_ctx.ui.confirm(importtexts::Confirm.arg(plan.updates.size()).arg(plan.added.size())))
        return;
    // The choices are kept for the next import even when this one fails.
    importsettings::write(m_ctx.state.dataDir, settings);
    m_settings = settings;
    const goodsimport::Imported done =
        goodsimport::apply(m_ctx.state, plan, settings.category, m_ctx.clock.now());
    // Sent before the message, so a directly connected list is already refreshed while the message
    // is up.
    emit goodsImported();
    m_ctx.ui.message(importtexts::Done.arg(done.updated).arg(done.added));
    close();
}
