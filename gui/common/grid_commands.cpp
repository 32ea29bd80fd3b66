#include "common/grid_commands.h"

#include "common/busy_texts.h"
#include "common/busy_work.h"
#include "common/context.h"
#include "common/grid_command_texts.h"
#include "common/interaction.h"
#include "common/string_grid.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "store/work_progress.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTableView>
#include <algorithm>
#include <utility>
#include <vector>

namespace gridcommands {

namespace {

// The texts of a row: through the grid's own texts where the model is one of ours, which costs no
// index and no variant per cell.
void fillRow(QStringList& cells, const QAbstractItemModel& model, const GridTextModel* grid, int row)
{
    const int columns = model.columnCount();
    if (cells.size() != columns)
        cells.resize(columns);
    for (int c = 0; c < columns; ++c)
        cells[c] = grid ? grid->cell(row + 1, c) : model.index(row, c).data(Qt::DisplayRole).toString();
}

QStringList headersOf(const QTableView& view)
{
    QStringList headers;
    const QAbstractItemModel* model = view.model();
    if (!view.horizontalHeader()->isHidden()) {
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return headers;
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

} // namespace

tabletext::RowSource rowSource(const QTableView& view)
{
    const QAbstractItemModel* model = view.model();
    const auto* grid = qobject_cast<const GridTextModel*>(model);
    tabletext::RowSource rows{
        headersOf(view), model->rowCount(), [model, grid](qsizetype r, QStringList& cells) {
            fillRow(cells, *model, grid, int(r));
            // The empty row an empty grid keeps is not a row of the list.
            return !std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); });
        }};
    rows.subtotal = [model](qsizetype r) {
        return model->index(int(r), 0).data(GridTextModel::SubtotalRole).toBool();
    };
    // Our grids' texts are read-only while a command reads them.
    rows.concurrent = grid != nullptr;
    return rows;
}

tabletext::RowSource selectedRowSource(const QTableView& view)
{
    // The selection as spans of rows, in order and each row once, however its ranges lie.
    std::vector<std::pair<int, int>> spans;
    if (const QItemSelectionModel* selection = view.selectionModel()) {
        for (const QItemSelectionRange& range : selection->selection()) {
            if (range.isValid() && !range.isEmpty())
                spans.emplace_back(range.top(), range.bottom());
        }
        if (spans.empty() && selection->currentIndex().isValid())
            spans.emplace_back(selection->currentIndex().row(), selection->currentIndex().row());
    }
    if (spans.empty())
        return rowSource(view);
    std::sort(spans.begin(), spans.end());
    std::vector<int> selected;
    int next = 0; // the first row not yet taken
    for (const auto& [top, bottom] : spans) {
        for (int r = std::max(top, next); r <= bottom; ++r)
            selected.push_back(r);
        next = std::max(next, bottom + 1);
    }
    const QAbstractItemModel* model = view.model();
    const auto* grid = qobject_cast<const GridTextModel*>(model);
    const qsizetype count = qsizetype(selected.size());
    tabletext::RowSource rows{headersOf(view), count,
                              [model, grid, selected = std::move(selected)](qsizetype r, QStringList& cells) {
                                  fillRow(cells, *model, grid, selected[size_t(r)]);
                                  return true;
                              }};
    rows.concurrent = grid != nullptr;
    return rows;
}

tabletext::Table table(const QTableView& view)
{
    return tabletext::tableOf(rowSource(view));
}

tabletext::Table selectedRows(const QTableView& view)
{
    return tabletext::tableOf(selectedRowSource(view));
}

void install(QTableView& view, Context& context, const std::function<Heading()>& heading)
{
    Interaction& ui = context.ui;
    const Clock& clock = context.clock;
    AppState& state = context.state;
    auto* copy = new QAction(gridtexts::Copy, &view);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* exportCsv = new QAction(gridtexts::ExportCsv, &view);
    auto* printAction = new QAction(gridtexts::Print, &view);
    copy->setObjectName(QStringLiteral("copyAction"));
    exportCsv->setObjectName(QStringLiteral("exportCsvAction"));
    printAction->setObjectName(QStringLiteral("printAction"));
    view.addActions({copy, exportCsv, printAction});
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
    view.installEventFilter(new CopyKey(copy, &view));

    QObject::connect(copy, &QAction::triggered, &view, [&view, &ui] {
        const BusyWork busy(ui, busytexts::Copy);
        const QString text = tabletext::tabSeparatedRows(selectedRowSource(view));
        // Stopped, the clipboard keeps what it held.
        if (!busy.stopped())
            QGuiApplication::clipboard()->setText(text);
    });
    QObject::connect(exportCsv, &QAction::triggered, &view, [&view, &ui, &state, heading] {
        const Heading h = heading();
        const QString folder = state.exportFolder.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                   : state.exportFolder;
        QString path = ui.saveFileName(QDir(folder).filePath(fileNameOf(h.title)), gridtexts::CsvFilter);
        if (path.isEmpty())
            return;
        state.exportFolder = QFileInfo(path).absolutePath();
        if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
            path += QStringLiteral(".csv");
        bool written = false;
        {
            const BusyWork busy(ui, busytexts::Csv);
            tabletext::RowSource rows = rowSource(view);
            rows.totals = h.totals;
            written = tabletext::writeCsvRows(path, rows);
            // Stopped, no file is written, and that is no failure.
            if (busy.stopped())
                return;
        }
        if (!written)
            ui.message(gridtexts::CsvWriteFailed);
    });
    QObject::connect(printAction, &QAction::triggered, &view, [&view, &ui, &clock, heading] {
        // Gathering and laying out a long grid takes a moment before the preview shows.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        TablePages pages(table(view), heading(), clock.now());
        pages.pageCount();
        QGuiApplication::restoreOverrideCursor();
        ui.printPreview(pages);
    });
}

} // namespace gridcommands
