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
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cmath>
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

// The table's font size; smaller only when the widest words of the columns would not fit side by side.
constexpr double TablePoints = 8;
constexpr double SmallestTablePoints = 4;
// Per column: the padding on both sides and a border, with some room to spare, in points.
constexpr double CellExtraPoints = 6;

// Widths of texts in points per point of font size, measured on a large font so that no hinting of a
// screen or a printer changes them.
class TextWidths
{
public:
    explicit TextWidths(const QFont& font) : m_plain(sized(font, false)), m_bold(sized(font, true)) {}

    double of(const QString& text, bool bold) const
    {
        return (bold ? m_bold : m_plain).horizontalAdvance(text) / Pixels;
    }
    // The widest word: a column this wide breaks lines at blanks only ("Кол-во" stays whole).
    double widestWord(const QString& text, bool bold) const
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        double widest = 0;
        for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
            widest = std::max(widest, of(word, bold));
        return widest;
    }

private:
    static constexpr double Pixels = 1000;
    static QFontMetricsF sized(QFont font, bool bold)
    {
        font.setPixelSize(int(Pixels));
        font.setBold(bold);
        return QFontMetricsF(font);
    }
    QFontMetricsF m_plain;
    QFontMetricsF m_bold;
};

// The width in points that QTextDocument::print leaves to the document: the printer's page less its
// margins (2 mm when it has none) and the 2 cm that print keeps free on either side.
double printedWidth(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    QMarginsF margins = layout.margins(QPageLayout::Point);
    if (margins.isNull())
        margins = QMarginsF(1, 1, 1, 1) * (2 / 25.4 * 72);
    return layout.fullRectPoints().width() - margins.left() - margins.right() - 2 * (2 / 2.54 * 72);
}

struct ColumnLayout
{
    double points = TablePoints; // the font size of the table
    QList<QTextLength> shares;   // of the table's width
};

// Each column gets at least its widest word, headers and subtotal rows measured in bold, so that no
// word breaks inside; what room is left goes to the columns whose texts would wrap. When the widest
// words do not fit side by side, the font gets smaller until they do. A long table is measured by its
// first thousand rows.
ColumnLayout columnLayout(const tabletext::Table& table, int columns, const QFont& font, double room)
{
    const TextWidths widths(font);
    std::vector<double> least(size_t(columns), 0); // per point of font size
    std::vector<double> whole(size_t(columns), 0);
    for (int c = 0; c < columns && c < int(table.headers.size()); ++c) {
        least[size_t(c)] = widths.widestWord(table.headers[c], true);
        whole[size_t(c)] = widths.of(table.headers[c], true);
    }
    for (size_t r = 0; r < table.rows.size() && r < 1000; ++r) {
        const bool bold = r < table.subtotal.size() && table.subtotal[r];
        for (int c = 0; c < columns && c < int(table.rows[r].size()); ++c) {
            const QString& text = table.rows[r][c];
            least[size_t(c)] = std::max(least[size_t(c)], widths.widestWord(text, bold));
            whole[size_t(c)] = std::max(whole[size_t(c)], widths.of(text, bold));
        }
    }
    const double extra = CellExtraPoints * columns;
    double leastSum = 0, wholeSum = 0;
    for (int c = 0; c < columns; ++c) {
        leastSum += least[size_t(c)];
        wholeSum += whole[size_t(c)];
    }
    ColumnLayout out;
    if (leastSum > 0 && leastSum * out.points + extra > room)
        out.points = std::max(SmallestTablePoints, std::floor((room - extra) / leastSum * 10) / 10);

    std::vector<double> w(static_cast<size_t>(columns));
    const double spare = room - extra - leastSum * out.points;
    const double wanted = (wholeSum - leastSum) * out.points;
    double all = 0;
    for (int c = 0; c < columns; ++c) {
        const size_t i = size_t(c);
        const double grow = whole[i] - least[i];
        // Every column as wide as its longest text when that fits; else the spare room shared out by
        // what each column would need beyond its widest word.
        const double more = wanted <= spare ? grow * out.points
                            : wanted > 0    ? std::max(0.0, spare) * grow * out.points / wanted
                                            : 0;
        w[i] = least[i] * out.points + CellExtraPoints + more;
        all += w[i];
    }
    for (const double x : w)
        out.shares << QTextLength(QTextLength::PercentageLength, 100 * x / all);
    return out;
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
    font.setPointSizeF(TablePoints);
    document.setDefaultFont(font);
    // Lines break between words only; a column too narrow for a word lets it stand out.
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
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
    const ColumnLayout layout = columnLayout(table, columns, font, printedWidth(printer));
    format.setColumnWidthConstraints(layout.shares);
    QTextTable* grid = cursor.insertTable(int(table.rows.size()) + headerRows, std::max(columns, 1), format);
    QTextCharFormat headerFormat;
    headerFormat.setFontWeight(QFont::Bold);
    headerFormat.setFontPointSize(layout.points);
    QTextCharFormat cellFormat;
    cellFormat.setFontPointSize(layout.points);
    for (int c = 0; c < int(table.headers.size()); ++c)
        grid->cellAt(0, c).firstCursorPosition().insertText(table.headers[c], headerFormat);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const QStringList& cells = table.rows[r];
        const bool subtotal = r < table.subtotal.size() && table.subtotal[r];
        for (int c = 0; c < int(cells.size()) && c < columns; ++c)
            grid->cellAt(int(r) + headerRows, c)
                .firstCursorPosition()
                .insertText(cells[c], subtotal ? headerFormat : cellFormat);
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

void install(QTableView& view, Context& context, const std::function<Heading()>& heading)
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
