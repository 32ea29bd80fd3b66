#pragma once

#include "common/context.h"
#include "stock/stock_taking.h"

#include <QDateTime>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StringGridModel;

// "Инвентаризация": the goods of a category counted, typed or scanned, and posted. The count stays
// open while the window is closed, so the shop can sell during it; each showing reads the stock again.
class StockTakingWindow : public QDialog
{
    Q_OBJECT
public:
    StockTakingWindow(Context& context, QWidget* parent);

    // Before each showing: the categories and the stock read again; an open count stays.
    void prepareOpening();

signals:
    void goodsCounted();

private:
    QComboBox* CategoryBox;
    QLabel* StateValue;
    QLineEdit* ScanEdit;
    QLineEdit* CountedEdit;
    QPushButton* SetButton;
    QTableView* CountGrid;
    StringGridModel* countModel;
    QLabel* DifferencesValue;
    QLabel* PurchaseValue;
    QLabel* RetailValue;
    QPushButton* PostButton;
    QPushButton* PrintButton;
    QPushButton* CloseButton;

    void CategoryBoxChange();
    void ScanEditEnter();
    void SetButtonClick();
    void PostButtonClick();
    void PrintButtonClick();
    void begin();
    void showCount();
    // The item the scan field names, or the selected row's; nothing, with the message shown, when none.
    std::optional<qint32> chosenItem();

    stocktaking::Count m_count;
    QDateTime m_opened;
    // When the count shown was posted; it is read only then, until a new one begins.
    std::optional<QDateTime> m_posted;
    stocktaking::Table m_postedTable;
    Context& m_ctx;
};
