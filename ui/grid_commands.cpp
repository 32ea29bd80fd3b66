#include "ui/grid_commands.h"

#include "store/app_state.h"
#include "store/clock.h"
#include "store/feature_texts.h"
#include "ui/context.h"
#include "ui/interaction.h"
#include "ui/string_grid.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <set>

namespace gridcommands {

namespace {

QStringList rowTexts(const QAbstractItemModel& model, int row)
{
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c)
        cells << model.index(row, c).data(Qt::DisplayRole).toString();
    return cells;
}

tabletext::Table withHeaders(const QTableView& view)
{
    tabletext::Table t;
    const QAbstractItemModel* model = view.model();
    if (!view.horizontalHeader()->isHidden()) {
        for (int c = 0; c < model->columnCount(); ++c)
            t.headers << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return t;
}

// A file name the user's system takes: the caption without the characters file names cannot hold.
QString fileNameOf(const QString& title)
{
    QString name = title;
    for (const QChar bad : QStringLiteral("/\\:*?\"<>|"))
        name.replace(bad, u' ');
    return name.simplified() + QStringLiteral(".csv");
}

// The views take Ctrl+C for copying their current cell before any shortcut sees it: the key goes to
// the copy command instead.
class CopyKey : public QObject
{
public:
    CopyKey(QAction* copy, QObject* parent) : QObject(parent), m_copy(copy) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            m_copy->trigger();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* m_copy;
};

// Shares of the page's width by the widest cell of each column (a header may wrap at its blanks and
// hyphens); a long table is measured by its first thousand rows.
QList<QTextLength> columnShares(const tabletext::Table& table, int columns, const QFont& font)
{
    const QFontMetricsF metrics(font);
    std::vector<double> widths(size_t(columns), 0);
    for (int c = 0; c < columns && c < int(table.headers.size()); ++c) {
        for (const QString& word : table.headers[c].split(QRegularExpression(QStringLiteral("[ -]"))))
            widths[size_t(c)] = std::max(widths[size_t(c)], metrics.horizontalAdvance(word));
    }
    for (size_t r = 0; r < table.rows.size() && r < 1000; ++r) {
        for (int c = 0; c < columns && c < int(table.rows[r].size()); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], metrics.horizontalAdvance(table.rows[r][c]));
    }
    double all = 0;
    for (double& w : widths)
        all += (w += metrics.averageCharWidth() * 2);
    QList<QTextLength> shares;
    for (const double w : widths)
        shares << QTextLength(QTextLength::PercentageLength, 100 * w / all);
    return shares;
}

} // namespace

tabletext::Table table(const QTableView& view)
{
    tabletext::Table t = withHeaders(view);
    const QAbstractItemModel& model = *view.model();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells = rowTexts(model, r);
        // The empty row an empty grid keeps is no row of the list.
        if (std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); }))
            continue;
        t.rows.push_back(std::move(cells));
        t.subtotal.push_back(model.index(r, 0).data(GridTextModel::SubtotalRole).toBool());
    }
    return t;
}

tabletext::Table selectedRows(const QTableView& view)
{
    std::set<int> rows;
    if (const QItemSelectionModel* selection = view.selectionModel()) {
        for (const QModelIndex& index : selection->selectedIndexes())
            rows.insert(index.row());
        if (rows.empty() && selection->currentIndex().isValid())
            rows.insert(selection->currentIndex().row());
    }
    if (rows.empty())
        return table(view);
    tabletext::Table t = withHeaders(view);
    for (const int r : rows)
        t.rows.push_back(rowTexts(*view.model(), r));
    return t;
}

void print(QPrinter& printer, const tabletext::Table& table, const Heading& heading,
           const QDateTime& printedAt)
{
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);

    QTextCharFormat titleFormat;
    titleFormat.setFontPointSize(14);
    titleFormat.setFontWeight(QFont::Bold);
    cursor.insertText(heading.title, titleFormat);
    QTextCharFormat plain;
    for (const QString& line : heading.lines) {
        cursor.insertBlock();
        cursor.insertText(line, plain);
    }
    cursor.insertBlock();
    cursor.insertText(featuretexts::PrintedAt + u' ' + dateText(printedAt) + u' ' + timeText(printedAt),
                      plain);
    cursor.insertBlock();

    const int columns =
        int(std::max<qsizetype>(table.headers.size(), table.rows.empty() ? 1 : table.rows[0].size()));
    const int headerRows = table.headers.isEmpty() ? 0 : 1;
    QTextTableFormat format;
    format.setHeaderRowCount(headerRows);
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(columnShares(table, columns, font));
    QTextTable* grid = cursor.insertTable(int(table.rows.size()) + headerRows, std::max(columns, 1), format);
    QTextCharFormat headerFormat;
    headerFormat.setFontWeight(QFont::Bold);
    for (int c = 0; c < int(table.headers.size()); ++c)
        grid->cellAt(0, c).firstCursorPosition().insertText(table.headers[c], headerFormat);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const QStringList& cells = table.rows[r];
        const bool subtotal = r < table.subtotal.size() && table.subtotal[r];
        for (int c = 0; c < int(cells.size()) && c < columns; ++c)
            grid->cellAt(int(r) + headerRows, c)
                .firstCursorPosition()
                .insertText(cells[c], subtotal ? headerFormat : plain);
    }

    cursor.movePosition(QTextCursor::End);
    QTextCharFormat totalFormat;
    totalFormat.setFontWeight(QFont::Bold);
    for (const QString& total : heading.totals) {
        cursor.insertBlock();
        cursor.insertText(total, totalFormat);
    }
    document.print(&printer);
}

void install(QTableView& view, Context& context, std::function<Heading()> heading)
{
    Interaction& ui = context.ui;
    const Clock& clock = context.clock;
    AppState& state = context.state;
    auto* copy = new QAction(featuretexts::Copy, &view);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* exportCsv = new QAction(featuretexts::ExportCsv, &view);
    auto* printAction = new QAction(featuretexts::Print, &view);
    copy->setObjectName(QStringLiteral("copyAction"));
    exportCsv->setObjectName(QStringLiteral("exportCsvAction"));
    printAction->setObjectName(QStringLiteral("printAction"));
    view.addActions({copy, exportCsv, printAction});
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
    view.installEventFilter(new CopyKey(copy, &view));

    QObject::connect(copy, &QAction::triggered, &view, [&view] {
        QGuiApplication::clipboard()->setText(tabletext::tabSeparated(selectedRows(view)));
    });
    QObject::connect(exportCsv, &QAction::triggered, &view, [&view, &ui, &state, heading] {
        const Heading h = heading();
        const QString folder = state.exportFolder.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                   : state.exportFolder;
        QString path = ui.saveFileName(QDir(folder).filePath(fileNameOf(h.title)), featuretexts::CsvFilter);
        if (path.isEmpty())
            return;
        state.exportFolder = QFileInfo(path).absolutePath();
        if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
            path += QStringLiteral(".csv");
        tabletext::Table t = table(view);
        t.totals = h.totals;
        if (!tabletext::writeCsv(path, t))
            ui.message(featuretexts::CsvWriteFailed);
    });
    QObject::connect(printAction, &QAction::triggered, &view, [&view, &ui, &clock, heading] {
        const tabletext::Table t = table(view);
        const Heading h = heading();
        const QDateTime at = clock.now();
        ui.printPreview([&](QPrinter& printer) { print(printer, t, h, at); });
    });
}

} // namespace gridcommands
