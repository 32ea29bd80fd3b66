#pragma once

#include "common/context.h"
#include "stock/receiving.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StringGridModel;

// "Приход товара": a receiving document typed line by line and posted, or a posted one reopened to be
// read and printed.
class ReceivingWindow : public QDialog
{
    Q_OBJECT
public:
    ReceivingWindow(Context& context, QWidget* parent);

    // Before each showing: the suppliers and the posted documents read again; a document being typed
    // stays, a posted one shown gives way to a new one.
    void prepareOpening();
    // A new document with these lines, for example the goods a supplier is to reorder. A document
    // being typed is dropped only once the user agrees; false when not.
    bool startWith(const receiving::Document& document);

signals:
    void goodsReceived();

private:
    QLabel* NumberValue;
    QComboBox* SupplierBox;
    QLineEdit* SupplierDocEdit;
    QDateEdit* SupplierDate;
    QLineEdit* GoodsEdit;
    QLineEdit* QtyEdit;
    QLineEdit* PriceEdit;
    QPushButton* AddButton;
    QPushButton* RemoveButton;
    QTableView* LinesGrid;
    StringGridModel* linesModel;
    QLabel* TotalValue;
    QComboBox* DocumentsBox;
    QPushButton* OpenButton;
    QPushButton* NewButton;
    QPushButton* PostButton;
    QPushButton* PrintButton;
    QPushButton* CloseButton;

    void AddButtonClick();
    void RemoveButtonClick();
    void PostButtonClick();
    void OpenButtonClick();
    void PrintButtonClick();
    void newDocument();
    void NewButtonClick();
    // Whether typed lines may go: none are typed, or the user agrees.
    bool mayDropTyped();
    void showLines();
    void setEditable(bool editable);
    void readPosted();

    struct Shown
    {
        QString code, name, qty, price;
    };
    std::vector<Shown> m_lines;
    std::vector<receiving::Posted> m_posted;
    // The posted document shown, or nothing while one is typed.
    std::optional<receiving::Posted> m_viewing;
    Context& m_ctx;
};
