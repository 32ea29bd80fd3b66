#include "common/grid_commands.h"

#include "common/context.h"
#include "common/grid_command_texts.h"
#include "common/interaction.h"
#include "common/string_grid.h"
#include "store/app_state.h"
#include "store/clock.h"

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

} // namespace

tabletext::Table table(const QTableView& view)
{
    tabletext::Table t = withHeaders(view);
    const QAbstractItemModel& model = *view.model();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells = rowTexts(model, r);
        // The empty row an empty grid keeps is not a row of the list.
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

    QObject::connect(copy, &QAction::triggered, &view, [&view] {
        QGuiApplication::clipboard()->setText(tabletext::tabSeparated(selectedRows(view)));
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
        tabletext::Table t = table(view);
        t.totals = h.totals;
        if (!tabletext::writeCsv(path, t))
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
