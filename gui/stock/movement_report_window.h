#pragma once

#include "common/context.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class StringGridModel;

// "Движение товара": the logged movements of one item or of all over a date range.
class MovementReportWindow : public QDialog
{
    Q_OBJECT
public:
    MovementReportWindow(Context& context, QWidget* parent);

    // Before each showing: both dates today, the list built again.
    void prepareOpening();
    void build();

private:
    QDateEdit* DateFrom;
    QDateEdit* DateTo;
    QRadioButton* AllGoods;
    QRadioButton* OneItem;
    QLineEdit* CodeEdit;
    QPushButton* BuildButton;
    QTableView* Grid;
    StringGridModel* gridModel;
    QLabel* InValue;
    QLabel* OutValue;
    QPushButton* CloseButton;

    Context& m_ctx;
};
