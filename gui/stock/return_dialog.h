#pragma once

#include "common/context.h"
#include "stock/return_command.h"

#include <QDialog>
#include <vector>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class StringGridModel;

// "Возврат": the sales of a day are found by goods, one is chosen, and the quantity and money given
// back are stored as a return.
class ReturnDialog : public QDialog
{
    Q_OBJECT
public:
    ReturnDialog(Context& context, QWidget* parent);

    // Before each showing: the day is today, the list found again.
    void prepareOpening();
    void find();

signals:
    // A return changed the stock.
    void goodsReturned();

private:
    QDateEdit* SaleDate;
    QLineEdit* GoodsEdit;
    QPushButton* FindButton;
    QTableView* SalesGrid;
    StringGridModel* salesModel;
    QLineEdit* QtyEdit;
    QLineEdit* MoneyEdit;
    QPushButton* ReturnButton;
    QPushButton* CloseButton;

    void saleChosen();
    void qtyEdited();
    void ReturnButtonClick();
    const returns::Sale* chosen() const;

    std::vector<returns::Sale> m_sales;
    Context& m_ctx;
};
