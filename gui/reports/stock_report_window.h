#pragma once

#include "common/context.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QTreeWidget;
class StockReportModel;

// Stock report.
class TForm12 : public QDialog
{
    Q_OBJECT
public:
    TForm12(Context& context, QWidget* parent);

    // Before each showing: the tree read again, the report filled, the grid focused.
    void prepareOpening();
    void OpenList_s();
    // Fills the report from the goods table with the filter as it stands.
    void load_s();

    void TreeView1Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn1Click();

signals:
    // A node of this tree (its place in the forest) made its text the program's CurrentCategory.
    void categoryChosen(qsizetype node);

private:
    // load_s without a word to the user: at start-up, before any window shows.
    void fill();

    QTreeWidget* TreeView1;
    QRadioButton* RadioButton2; // "По выбранной группе"
    QRadioButton* RadioButton1; // "По всем группам"
    QTableView* StringGrid1;
    StockReportModel* stockModel;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label1; // purchase total
    QLabel* Label5;
    QLabel* Label2;       // retail total
    QPushButton* BitBtn1; // "Ок"

    void buildControls();
    void connectHandlers();

    Context& m_ctx;
};
