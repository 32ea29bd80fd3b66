/*
 * Lets the user type a receiving document line by line and post it, or look at one already posted.
 * m_viewing decides which of the two is shown: while it is empty the lines come from m_lines,
 * otherwise from the stored copy, with the input fields disabled. Goods reach m_lines from the
 * goods field through goodsNamed() and addGoods(), or from a newly entered item, and showLines()
 * then rebuilds the grid and the total. PostButtonClick() hands the lines to receiving::post and
 * turns the window to the stored document. prepareOpening() must run before a showing, since the
 * constructor does not read the posted documents.
 */
#include "stock/receiving_window.h"

#include "common/grid_commands.h"
#include "common/grid_view.h"
#include "common/guard.h"
#include "common/interaction.h"
#include "common/key_filters.h"
#include "common/string_grid.h"
#include "common/window_parts.h"
#include "stock/goods_input_line.h"
#include "stock/stock_texts.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/error.h"
#include "store/numbers.h"
#include "till/till_input.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using windowparts::label;
using windowparts::named;

namespace {

QString sumOf(const QString& qty, const QString& price)
{
    // "3" and "40" give 120; if either text is not a number, the sum cell stays empty.
    const auto q = numbers::parseNumber(qty);
    const auto p = numbers::parseNumber(price);
    return q && p ? numbers::general(*q * *p) : QString();
}

} // namespace

ReceivingWindow::ReceivingWindow(Context& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("ReceivingWindow"));
    setWindowTitle(stocktexts::ReceivingTitle);
    windowparts::setFixed(*this, 900, 560);

    label(this, stocktexts::DocumentNumber, {8, 12, 76, 17}, "LabelNumber");
    NumberValue = label(this, QString(), {86, 12, 60, 17}, "NumberValue");
    auto* supplierLabel = label(this, stocktexts::Supplier, {150, 12, 70, 17}, "LabelSupplier");
    SupplierBox = named(new QComboBox(this), "SupplierBox");
    SupplierBox->setGeometry(222, 8, 200, 24);
    SupplierBox->setEditable(true);
    SupplierBox->setInsertPolicy(QComboBox::NoInsert);
    supplierLabel->setBuddy(SupplierBox);
    auto* docLabel = label(this, stocktexts::SupplierDocument, {428, 12, 162, 17}, "LabelSupplierDoc");
    SupplierDocEdit = windowparts::edit(this, {594, 8, 124, 23}, "SupplierDocEdit", 20);
    docLabel->setBuddy(SupplierDocEdit);
    auto* dateLabel = label(this, stocktexts::From, {726, 12, 20, 17}, "LabelSupplierDate");
    SupplierDate = named(new QDateEdit(this), "SupplierDate");
    SupplierDate->setGeometry(750, 8, 110, 23);
    SupplierDate->setCalendarPopup(true);
    SupplierDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dateLabel->setBuddy(SupplierDate);

    auto* goodsLabel = label(this, stocktexts::ReceivingGoods, {8, 48, 160, 17}, "LabelGoods");
    GoodsEdit = windowparts::edit(this, {170, 44, 220, 23}, "GoodsEdit", 40);
    goodsLabel->setBuddy(GoodsEdit);
    auto* qtyLabel = label(this, stocktexts::Qty, {400, 48, 46, 17}, "LabelQty");
    QtyEdit = windowparts::edit(this, {448, 44, 60, 23}, "QtyEdit", 5);
    KeyFilter::install(*QtyEdit, KeyFilter::Count);
    qtyLabel->setBuddy(QtyEdit);
    auto* priceLabel = label(this, stocktexts::PurchasePrice, {518, 48, 84, 17}, "LabelPrice");
    PriceEdit = windowparts::edit(this, {604, 44, 70, 23}, "PriceEdit", 6);
    KeyFilter::install(*PriceEdit, KeyFilter::Price);
    priceLabel->setBuddy(PriceEdit);
    AddButton = windowparts::button(this, stocktexts::Add, {684, 42, 90, 27}, "AddButton");
    RemoveButton = windowparts::button(this, stocktexts::RemoveLine, {780, 42, 112, 27}, "RemoveButton",
                                       windowparts::EnterPresses::Nothing);

    linesModel = new StringGridModel({QStringLiteral("Код"), QStringLiteral("Наименование"), stocktexts::Qty,
                                      QStringLiteral("Цена"), QStringLiteral("Сумма")},
                                     this);
    LinesGrid = named(new StringGridView(this), "LinesGrid");
    LinesGrid->setGeometry(8, 78, 884, 360);
    LinesGrid->setModel(linesModel);
    LinesGrid->setAccessibleName(stocktexts::ReceivingTitle);
    setUpGrid(*LinesGrid, {60, 520, 80, 90, 110});
    // The lambda looks at m_viewing when it is called, so a posted document gets its posting date
    // and time in the heading and a typed one does not.
    gridcommands::install(*LinesGrid, m_ctx, [this] {
        QStringList lines{stocktexts::Supplier + QStringLiteral(": ") + SupplierBox->currentText().trimmed(),
                          stocktexts::SupplierDocument + u' ' + SupplierDocEdit->text().trimmed() + u' ' +
                              stocktexts::From + u' ' +
                              SupplierDate->date().toString(QStringLiteral("dd.MM.yyyy"))};
        if (m_viewing)
            lines << QStringLiteral("Проведён %1 %2").arg(m_viewing->date, m_viewing->time);
        return gridcommands::Heading{stocktexts::ReceivingNote + u' ' + NumberValue->text(),
                                     lines,
                                     {stocktexts::Total + u' ' + TotalValue->text()}};
    });

    // The goods that match lie over the lines, right below the goods field.
    m_goodsLine = new GoodsInputLine(m_ctx, *GoodsEdit, {170, 68, 600, 240});
    m_goodsLine->onGoods([this](qint32 code, qint32 qty) { goodsNamed(code, qty); });

    label(this, stocktexts::Total, {8, 450, 50, 17}, "LabelTotal");
    TotalValue = label(this, QString(), {60, 446, 240, 24}, "TotalValue");
    QFont bold = TotalValue->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    TotalValue->setFont(bold);

    auto* postedLabel = label(this, stocktexts::Posted, {8, 488, 150, 17}, "LabelPosted");
    DocumentsBox = named(new QComboBox(this), "DocumentsBox");
    DocumentsBox->setGeometry(160, 484, 330, 24);
    postedLabel->setBuddy(DocumentsBox);
    OpenButton = windowparts::button(this, stocktexts::Open, {496, 482, 90, 27}, "OpenButton",
                                     windowparts::EnterPresses::Nothing);
    NewButton = windowparts::button(this, stocktexts::NewDocument, {8, 522, 130, 30}, "NewButton",
                                    windowparts::EnterPresses::Nothing);
    auto* categoryLabel = label(this, stocktexts::Category, {150, 528, 70, 17}, "LabelCategory");
    CategoryBox = named(new QComboBox(this), "CategoryBox");
    CategoryBox->setGeometry(222, 524, 230, 24);
    categoryLabel->setBuddy(CategoryBox);
    NewGoodsButton = windowparts::button(this, stocktexts::NewGoods, {458, 522, 130, 30}, "NewGoodsButton",
                                         windowparts::EnterPresses::Nothing);
    PostButton = windowparts::button(this, stocktexts::Post, {612, 522, 90, 30}, "PostButton",
                                     windowparts::EnterPresses::Nothing);
    PrintButton = windowparts::button(this, stocktexts::Print, {708, 522, 88, 30}, "PrintButton",
                                      windowparts::EnterPresses::Nothing);
    CloseButton = windowparts::button(this, stocktexts::Close, {804, 522, 88, 30}, "CloseButton",
                                      windowparts::EnterPresses::Nothing);

    connectGuarded(this, m_ctx.ui, AddButton, &QPushButton::clicked, &ReceivingWindow::AddButtonClick);
    // Enter in the goods field is the field's own: it may end a scan or choose from the list.
    for (QLineEdit* field : {QtyEdit, PriceEdit})
        connect(field, &QLineEdit::returnPressed, AddButton, &QPushButton::click);
    connectGuarded(this, m_ctx.ui, NewGoodsButton, &QPushButton::clicked,
                   &ReceivingWindow::NewGoodsButtonClick);

    connectGuarded(this, m_ctx.ui, RemoveButton, &QPushButton::clicked, &ReceivingWindow::RemoveButtonClick);
    connectGuarded(this, m_ctx.ui, PostButton, &QPushButton::clicked, &ReceivingWindow::PostButtonClick);
    connectGuarded(this, m_ctx.ui, OpenButton, &QPushButton::clicked, &ReceivingWindow::OpenButtonClick);
    connectGuarded(this, m_ctx.ui, PrintButton, &QPushButton::clicked, &ReceivingWindow::PrintButtonClick);
    connectGuarded(this, m_ctx.ui, NewButton, &QPushButton::clicked, &ReceivingWindow::NewButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // The posted documents and the suppliers are read when the window opens.
    clearDocument();
    showLines();
}

void ReceivingWindow::readPosted()
{
    m_posted = receiving::documents(m_ctx.state);
    // Clearing an editable box also clears its text, and adding items to an empty one selects the
    // first. The typed supplier is therefore saved here and put back once the list is filled.
    const QString typed = SupplierBox->currentText();
    SupplierBox->clear();
    SupplierBox->addItems(receiving::suppliers(m_ctx.state, m_posted));
    SupplierBox->setCurrentText(typed);
    DocumentsBox->clear();
    // The newest first: the one most likely to be looked at again.
    for (auto it = m_posted.rbegin(); it != m_posted.rend(); ++it)
        DocumentsBox->addItem(stocktexts::PostedEntry.arg(it->number, it->date, it->supplier), it->number);
    OpenButton->setEnabled(!m_posted.empty());
    if (!m_viewing)
        NumberValue->setText(receiving::nextNumber(m_posted));
}

void ReceivingWindow::readCategories()
{
    // The item data is the bare category name, while the visible text is indented by four spaces a
    // level: a node at depth 2 has eight in front. Lookups go by the data.
    const QString chosen = CategoryBox->currentData().toString();
    const AppState& s = m_ctx.state;
    CategoryBox->clear();
    for (const categoryfile::Node& node : s.Categories)
        CategoryBox->addItem(QString(node.depth * 4, u' ') + node.text, node.text);
    // The category chosen before, else the one the main window shows.
    const int at =
        CategoryBox->findData(chosen.isEmpty() && !s.noCurrentCategory ? s.CurrentCategory : chosen);
    // For a category that is not in the list findData gives -1, which leaves nothing selected.
    // currentData() is then empty, and NewGoodsButtonClick() asks for a category.
    CategoryBox->setCurrentIndex(at);
}

void ReceivingWindow::prepareOpening()
{
    // Lines put in by startWith() survive this call, since it leaves m_viewing empty.
    if (m_viewing)
        newDocument();
    readPosted();
    readCategories();
    m_goodsLine->updateGoods();
    GoodsEdit->setFocus();
}

void ReceivingWindow::newDocument()
{
    // The order matters: clearDocument() resets m_viewing, so that readPosted() fills in the next
    // number and showLines() takes the emptied m_lines.
    clearDocument();
    readPosted();
    showLines();
}

void ReceivingWindow::clearDocument()
{
    m_viewing.reset();
    m_lines.clear();
    SupplierBox->setCurrentText(QString());
    SupplierDocEdit->clear();
    SupplierDate->setDate(m_ctx.clock.now().date());
    GoodsEdit->clear();
    QtyEdit->clear();
    PriceEdit->clear();
    setEditable(true);
}

bool ReceivingWindow::mayDropTyped()
{
    return m_viewing || m_lines.empty() || m_ctx.ui.confirm(stocktexts::DropTyped);
}

void ReceivingWindow::NewButtonClick()
{
    if (mayDropTyped())
        newDocument();
}

bool ReceivingWindow::startWith(const receiving::Document& document)
{
    if (!mayDropTyped())
        return false;
    // newDocument() empties the supplier and m_lines, so both are filled in after it. The
    // supplier's document number and date are not taken over from the argument.
    newDocument();
    SupplierBox->setCurrentText(document.supplier);
    m_lines = document.lines;
    showLines();
    return true;
}

void ReceivingWindow::setEditable(bool editable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{SupplierBox, SupplierDocEdit, SupplierDate, GoodsEdit,
                                                      QtyEdit, PriceEdit, AddButton, RemoveButton, PostButton,
                                                      CategoryBox, NewGoodsButton})
        w->setEnabled(editable);
    // The list of matches lies over the lines grid and would otherwise stay there after the goods
    // field is disabled.
    m_goodsLine->hideList();
}

void ReceivingWindow::showLines()
{
    std::vector<QStringList> rows;
    std::vector<ReceivingLine> lines;
    if (m_viewing) {
        lines = m_viewing->lines;
    } else {
        lines.reserve(m_lines.size());
        for (const receiving::Line& l : m_lines) {
            // A typed line holds no name, unlike a posted one, so it is looked up here. The code
            // serves as the index in GoodsTable, so m_lines may hold only codes of items that
            // exist there.
            const QString& name = m_ctx.state.GoodsTable[size_t(numbers::toWhole(l.code))].Name;
            lines.push_back({{}, {}, {}, {}, {}, {}, l.code, name, l.qty, l.price});
        }
    }
    rows.reserve(lines.size());
    for (const ReceivingLine& l : lines)
        rows.push_back({l.code, l.name, l.qty, l.price, sumOf(l.qty, l.price)});
    linesModel->setRows(std::move(rows));
    TotalValue->setText(numbers::general(receiving::total(lines)) + u' ' + m_ctx.state.Currency);
}

void ReceivingWindow::AddButtonClick()
{
    m_goodsLine->enter();
}

void ReceivingWindow::goodsNamed(qint32 code, qint32 qty)
{
    // A quantity typed before the goods wins over the quantity field: "3*" passes 3, and QtyEdit
    // is not read. On 0 the field decides, and an unusable value there ends the attempt with
    // nothing added.
    if (qty == 0) {
        const auto typed = quantity();
        if (!typed)
            return;
        qty = *typed;
    }
    addGoods(code, qty);
}

std::optional<qint32> ReceivingWindow::quantity()
{
    const QString typed = QtyEdit->text().trimmed();
    if (typed.isEmpty())
        return 1;
    const auto q = numbers::parseWhole(typed);
    // An empty field has already given 1, but a typed 0 is refused, as is anything above
    // tillinput::MaxQty. The message is shown here, so callers just stop on nullopt.
    if (!q || *q < 1 || *q > tillinput::MaxQty) {
        m_ctx.ui.message(stocktexts::BadQty.arg(typed));
        return std::nullopt;
    }
    return *q;
}

void ReceivingWindow::addGoods(qint32 code, qint32 qty)
{
    const GoodsItem& item = m_ctx.state.GoodsTable[size_t(code)];
    // A typed price holds for this one addition, since the field is cleared below; when it is
    // empty the item's purchase price is used.
    const QString price =
        PriceEdit->text().trimmed().isEmpty() ? item.PurchasePrice : PriceEdit->text().trimmed();
    // Goods already in the document raise their line instead of getting a new one, so the row to
    // select comes from the result and not from the end of the list.
    const size_t line = receiving::addLine(m_lines, {item.Code, QString::number(qty), price});
    m_goodsLine->hideList();
    showLines();
    // The index is asked for only after showLines(), because a line just added has no row in the
    // model before that.
    const QModelIndex index = linesModel->index(int(line), 0);
    LinesGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    LinesGrid->scrollTo(index);
    GoodsEdit->clear();
    QtyEdit->clear();
    PriceEdit->clear();
    GoodsEdit->setFocus();
}

void ReceivingWindow::NewGoodsButtonClick()
{
    AppState& s = m_ctx.state;
    const QString category = CategoryBox->currentData().toString();
    if (category.isEmpty()) {
        m_ctx.ui.message(stocktexts::ChooseCategory);
        return;
    }
    // New items are taken to go to the end of the table: with a count of 120 the next one gets
    // code 120 and the count becomes 121. If the count has not risen afterwards, nothing was
    // added.
    const qint32 code = s.GoodsCount;
    {
        // New goods go into the current category; the main window's is put back after.
        struct Restore
        {
            // Members are initialised in the order they are declared, so s must stay first: the
            // two below read the old category through it before chooseCategory() changes it.
            AppState& s;
            QString category = s.CurrentCategory;
            bool none = s.noCurrentCategory;
            // The category is put back on leaving the block, even when the entry throws, and
            // before goodsAdded() is emitted.
            ~Restore()
            {
                s.CurrentCategory = category;
                s.noCurrentCategory = none;
            }
        } restore{s};
        s.chooseCategory(category);
        if (m_goodsEntry)
            m_goodsEntry(m_ctx, *this);
    }
    if (s.GoodsCount <= code)
        return;
    emit goodsAdded();
    m_goodsLine->updateGoods();
    // If the quantity field holds an unusable value, the new item stays in the goods table but
    // gets no line in the document.
    if (const auto qty = quantity())
        addGoods(code, *qty);
}

void ReceivingWindow::RemoveButtonClick()
{
    const int row = selectedGridRow(*LinesGrid);
    // Grid rows count from 1 and m_lines from 0: with three lines row 3 removes m_lines[2], while
    // 0 or 4 is ignored.
    if (row < 1 || size_t(row) > m_lines.size())
        return;
    m_lines.erase(m_lines.begin() + (row - 1));
    showLines();
}

void ReceivingWindow::PostButtonClick()
{
    receiving::Document document{SupplierBox->currentText().trimmed(),
                                 SupplierDocEdit->text().trimmed(),
                                 SupplierDate->date().toString(QStringLiteral("dd.MM.yyyy")),
                                 {}};
    document.lines = m_lines;
    // If posting throws, nothing below runs and the typed document stays open for editing.
    const QString number = receiving::post(m_ctx.state, document, m_ctx.clock.now());
    emit goodsReceived();
    // The loop below can find the new document only in a list read again. As m_viewing is still
    // empty, this also writes the following number into NumberValue, so the posted one is set
    // after the loop.
    readPosted();
    // The posted document stays on screen, to be printed.
    for (const receiving::Posted& p : m_posted)
        if (p.number == number)
            m_viewing = p;
    NumberValue->setText(number);
    // This disables the post button too, so a second click cannot post the same lines again.
    setEditable(false);
    m_ctx.ui.message(stocktexts::PostedText.arg(number));
}

void ReceivingWindow::OpenButtonClick()
{
    const QString number = DocumentsBox->currentData().toString();
    for (const receiving::Posted& p : m_posted) {
        if (p.number != number)
            continue;
        // m_viewing holds a copy, so a later readPosted(), which replaces m_posted, leaves it
        // intact. It is set before showLines(), which then takes the stored lines.
        m_viewing = p;
        NumberValue->setText(p.number);
        SupplierBox->setCurrentText(p.supplier);
        SupplierDocEdit->setText(p.supplierDocument);
        SupplierDate->setDate(QDate::fromString(p.supplierDate, QStringLiteral("dd.MM.yyyy")));
        setEditable(false);
        showLines();
    }
}

void ReceivingWindow::PrintButtonClick()
{
    // Printing is an action of the grid, looked up by its object name; if the grid has none of
    // that name, the click does nothing.
    if (QAction* print = LinesGrid->findChild<QAction*>(QStringLiteral("printAction")))
        print->trigger();
}
