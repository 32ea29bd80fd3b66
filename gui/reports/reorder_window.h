#pragma once

#include "common/context.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QTreeWidget;
class StringGridModel;

// What to reorder, by supplier, for the chosen category or all of them.
class ReorderWindow : public QDialog
{
    Q_OBJECT
public:
    ReorderWindow(Context& context, QWidget* parent);

    // Before each showing: the tree read again and the list filled from the goods table.
    void prepareOpening();
    void load();
    // The category this window lists with "the chosen category": the main window's current one until a
    // node is chosen here, then that one, kept across openings; choosing never changes the main window's.
    const QString& group() const { return m_group; }

signals:
    // "Оформить приход": a receiving document for the supplier of the chosen row.
    void receivingAsked(const QString& supplier);

private:
    QTreeWidget* TreeView1;
    QRadioButton* RadioButton2; // the chosen category
    QRadioButton* RadioButton1; // all categories
    QTableView* StringGrid1;
    StringGridModel* reorderModel;
    QLabel* Label1; // total purchase value
    QPushButton* BitBtn1;
    QPushButton* ReceiveButton;

    void TreeView1Change();
    void ReceiveButtonClick();

    QString m_group;
    bool m_groupChosen = false;

    Context& m_ctx;
};
