#pragma once

#include "common/context.h"
#include "till/goods_search.h"
#include "till/scan_burst.h"
#include "till/till_receipt.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class StringGridModel;
class StringGridView;

// "Касса": selling from the keyboard and a barcode scanner. One input line keeps the focus; a barcode,
// a code or part of a name and Enter put the goods into the open receipt, the same receipt as "Чек"
// shows, and the sale is the same commit. A scanner is told from a person by the speed of its keys, so
// a scan works wherever the focus is and whether it ends with Enter, Tab or nothing.
class TillWindow : public QDialog
{
    Q_OBJECT
public:
    TillWindow(Context& context, QWidget* parent);
    // The main window's price type, which the goods are sold at.
    void setPriceType(std::function<int()> priceType) { m_priceType = std::move(priceType); }
    // Milliseconds of a steady clock, by which a scanner is told from a person; tests put in their own.
    void setTicks(std::function<qint64()> ticks) { m_ticks = std::move(ticks); }

    // Shows the till beside the main window with the receipt as it is now.
    void openBeside();
    // Shows the receipt anew: its lines, total, received amount and change.
    void refresh();
    // Another till changed the goods: the search and the list below the input follow them now.
    void goodsChanged();

    // "Товарный чек": enabled after a sale once something prints the slip.
    void setSlipAvailable(bool available);

    // At most this many goods are listed below the input line.
    static constexpr size_t ListLimit = 20;

signals:
    // The stock has changed: a sale sold some or all of the lines.
    void goodsSold();
    // On closing: whether lines wait in the receipt, for "Продать по чеку".
    void receiptLeft(bool waiting);
    // The lines changed: goods added, a quantity, a line removed, the receipt cancelled or sold.
    void receiptChanged();
    // "Товарный чек" of the last sale.
    void slipRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    qint64 now() const { return m_ticks(); }
    bool inputKey(QKeyEvent& key);
    bool receivedKey(QKeyEvent& key);
    bool commandKey(int key);
    void paused();
    // The code a scanner sent, and what the field held before it.
    void scanned(const QString& code, const QString& before);
    void enter(const QString& typed, bool fromScanner = false);
    void addGoods(qint32 code, qint32 qty);
    void unknownBarcode(const QString& barcode, qint32 qty);
    void showMatches();
    void hideMatches();
    void moveInList(int by);
    void moveInReceipt(int by);
    size_t currentLine() const;
    void setCurrentLine(size_t line);
    void receivedChanged();
    void sell();
    void changeQuantity();
    void removeLine();
    void cancelReceipt();
    void printSlip();
    int priceType() const { return m_priceType ? m_priceType() : 0; }
    till::BarcodeLookup barcodeLookup() const;

    Context& m_ctx;
    std::function<int()> m_priceType;
    std::function<qint64()> m_ticks;
    GoodsSearch m_search;

    QLineEdit* Edit1;            // the input line
    StringGridView* StringGrid1; // the receipt
    StringGridModel* receiptModel;
    StringGridView* StringGrid2; // the goods that match the input
    StringGridModel* matchModel;
    QLabel* Label1;       // "показаны первые ..."
    QLabel* Label2;       // total
    QLineEdit* Edit2;     // amount received
    QLabel* Label3;       // change
    QLabel* Label4;       // what the last sale came to
    QPushButton* BitBtn1; // "Продать"
    QPushButton* BitBtn2; // "Количество"
    QPushButton* BitBtn3; // "Удалить строку"
    QPushButton* BitBtn4; // "Отменить чек"
    QPushButton* BitBtn5; // "Товарный чек"
    QTimer* m_pause;

    std::vector<qint32> m_matches; // the codes the list shows
    bool m_listChosen = false;     // Enter takes the list's current row
    bool m_listDeferred = false;   // the list waits for fast keys to pause
    ScanBurst m_inputBurst;
    ScanBurst m_receivedBurst;
    bool m_slipAvailable = false;
    bool m_sold = false;
};
