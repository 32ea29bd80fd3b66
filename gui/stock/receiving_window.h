#pragma once

#include "common/context.h"
#include "stock/receiving.h"
#include "till/goods_search.h"
#include "till/scan_burst.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StringGridModel;
class StringGridView;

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
    // Milliseconds of a steady clock, by which a scanner is told from a person; tests put in their own.
    void setTicks(std::function<qint64()> ticks) { m_ticks = std::move(ticks); }

    // At most this many goods are listed to choose from.
    static constexpr size_t ListLimit = 20;

signals:
    void goodsReceived();
    // A new goods item was entered from the document.
    void goodsAdded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    StringGridView* MatchesGrid;
    StringGridModel* matchModel;

    void AddButtonClick();
    void NewGoodsButtonClick();
    bool goodsKey(QKeyEvent& key);
    // What Enter on the goods field's text does; `scanned` when a scanner sent it.
    void enter(const QString& typed, bool scanned);
    // The quantity typed in "Кол-во", 1 when none; nothing, said to the user, when it is no quantity.
    std::optional<qint32> quantity();
    void addGoods(qint32 code, qint32 qty);
    void showMatches(const std::vector<qint32>& codes);
    void hideMatches();
    void moveInList(int by);
    void readCategories();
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

    // The lines of the document typed.
    std::vector<receiving::Line> m_lines;
    std::vector<receiving::Posted> m_posted;
    // The posted document shown, or nothing while one is typed.
    std::optional<receiving::Posted> m_viewing;
    Context& m_ctx;
    std::function<qint64()> m_ticks;
    GoodsSearch m_search;
    ScanBurst m_burst;
    std::vector<qint32> m_matches; // the codes the list shows
};
