#pragma once

#include "common/context.h"
#include "stock/receiving.h"

#include <QDialog>
#include <functional>
#include <vector>

class GoodsInputLine;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StringGridModel;

// "Приход товара": a receiving document typed line by line and posted, or a posted one reopened to be
// read and printed. The goods field works as the till's input line: a barcode, a code or part of a
// name and Enter put the goods in, several matches are listed to choose from, and a scan of goods
// already in the document raises its line.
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
    // The entry of a new goods item, which adds it to the current category; the program sets it.
    void setGoodsEntry(std::function<void(Context&, QWidget& parent)> entry)
    {
        m_goodsEntry = std::move(entry);
    }
    // The goods field, which tests give their own clock.
    GoodsInputLine& goodsLine() const { return *m_goodsLine; }

signals:
    void goodsReceived();
    // A new goods item was entered from the document.
    void goodsAdded();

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
    QComboBox* CategoryBox;
    QPushButton* NewGoodsButton;
    GoodsInputLine* m_goodsLine;

    void AddButtonClick();
    void NewGoodsButtonClick();
    // The goods the goods field named, with the quantity typed before them (0 when none).
    void goodsNamed(qint32 code, qint32 qty);
    // The quantity typed in "Кол-во", 1 when none; nothing, said to the user, when it is no quantity.
    std::optional<qint32> quantity();
    void addGoods(qint32 code, qint32 qty);
    void readCategories();
    void RemoveButtonClick();
    void PostButtonClick();
    void OpenButtonClick();
    void PrintButtonClick();
    void newDocument();
    // An empty document, before the posted ones are read.
    void clearDocument();
    void NewButtonClick();
    // Whether typed lines may go: none are typed, or the user agrees.
    bool mayDropTyped();
    void showLines();
    void setEditable(bool editable);
    void readPosted();

    // The lines of the document typed.
    std::vector<receiving::Line> m_lines;
    std::vector<receiving::Posted> m_posted;
    // The posted document shown, or nothing while one is typed.
    std::optional<receiving::Posted> m_viewing;
    Context& m_ctx;
    std::function<void(Context&, QWidget&)> m_goodsEntry;
};
