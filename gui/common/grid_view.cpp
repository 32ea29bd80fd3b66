/*
 * Tells the moves of the current row and selection made by the user's keys and mouse from those
 * the view makes by itself. Each input handler runs the base class's handling inside byUser; the
 * selection model's signals set a flag that counts only during such a call, and rowChosen follows
 * once the handling is over.
 */
#include "common/grid_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

StringGridView::StringGridView(QWidget* parent) : QTableView(parent)
{
    // Header double-clicks arrive at the header's viewport, not at this view, hence the filter.
    horizontalHeader()->viewport()->installEventFilter(this);
}

void StringGridView::keyboardSearch(const QString& /*search*/) {}

bool StringGridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit doubleClickedAnywhere();
    return QTableView::eventFilter(watched, event);
}

void StringGridView::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
    const auto changed = [this] {
        if (m_depth > 0)
            m_changed = true;
    };
    connect(selectionModel, &QItemSelectionModel::currentChanged, this, changed);
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this, changed);
}

template <typename F> void StringGridView::byUser(F&& handle, bool clickedRow)
{
    // Handlers can nest, as when the base class answers a double-click with a press. Only the
    // outermost call clears the flag and emits.
    if (m_depth++ == 0)
        m_changed = false;
    handle();
    if (--m_depth == 0 && (m_changed || clickedRow))
        emit rowChosen();
}

void StringGridView::keyPressEvent(QKeyEvent* event)
{
    byUser([&] { QTableView::keyPressEvent(event); });
}

void StringGridView::mousePressEvent(QMouseEvent* event)
{
    // A click on the row already current changes nothing, so it is reported through this flag.
    const bool onRow = event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
    byUser([&] { QTableView::mousePressEvent(event); }, onRow);
}

void StringGridView::mouseMoveEvent(QMouseEvent* event)
{
    byUser([&] { QTableView::mouseMoveEvent(event); });
}

void StringGridView::mouseReleaseEvent(QMouseEvent* event)
{
    byUser([&] { QTableView::mouseReleaseEvent(event); });
}

void StringGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    byUser([&] { QTableView::mouseDoubleClickEvent(event); });
    if (event->button() == Qt::LeftButton)
        emit doubleClickedAnywhere();
}
