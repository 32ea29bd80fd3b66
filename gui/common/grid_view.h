#pragma once

#include <QTableView>

// The text grid's view. The view itself moves its current index when it takes the focus, when its model is
// reset or when its window is shown; none of that is a choice of the user. This view tells the two apart:
// rowChosen is emitted once a click or a key press of the user has changed the current row or the marked
// range, after the view has updated both, and for every click on a row.
// Typed letters move nothing: a row is chosen by mouse, by the arrow keys or by a window's own search.
class StringGridView : public QTableView
{
    Q_OBJECT
public:
    explicit StringGridView(QWidget* parent = nullptr);

    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    void keyboardSearch(const QString& search) override;

signals:
    void rowChosen();
    // A double-click anywhere in the grid, on the header row and below the last row too.
    void doubleClickedAnywhere();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Runs the view's own handling of a user event, then reports what it changed.
    template <typename F> void byUser(F&& handle, bool clickedRow = false);

    int m_depth = 0;
    bool m_changed = false;
};
