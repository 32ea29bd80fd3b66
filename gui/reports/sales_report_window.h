#pragma once

#include "common/context.h"
#include "reports/journal_copy.h"
#include "reports/sales_report_build.h"

#include <QDialog>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class StringGridView;
class QTreeWidget;
class SalesReportModel;

// Sales report.
class TForm8 : public QDialog
{
    Q_OBJECT
public:
    TForm8(Context& context, QWidget* parent);

    // Before each showing: both pickers on today, the tree read again; the last build stays on screen.
    void prepareOpening();
    void OpenList_o();
    // Builds the report from the journal with the pickers and the filter as they stand.
    void build(bool stoppable = true);
    // The journal copy let go when the window closed, read back: at an opening, and before anything
    // replaces the journal (a restore), so that the grid goes on showing the last build.
    void readBackCopy();

    void BitBtn1Click();
    void BitBtn2Click();
    void StringGrid1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void TreeView1Change();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QTreeWidget* TreeView1;
    StringGridView* StringGrid1;
    SalesReportModel* reportModel;
    QLabel* Label1;
    QDateEdit* DateTimePicker1; // start date
    QLabel* Label2;
    QDateEdit* DateTimePicker2; // end date
    QRadioButton* RadioButton1; // "По все группам"
    QRadioButton* RadioButton2; // "По выбранной"
    QPushButton* BitBtn1;       // "Построить"
    QLabel* Label4;
    QLabel* Label3; // profit total
    QLabel* Label5;
    QLabel* Label6;       // revenue total
    QPushButton* BitBtn2; // "Удалить запись"

    void buildControls();
    void connectHandlers();
    void FormCreate();
    void showBuild(const std::function<salesreport::Report(const salesreport::Query&)>& made, bool stoppable);

    Context& m_ctx;
    std::optional<journalcopy::LetGo> m_letGo; // while the window is closed
};
