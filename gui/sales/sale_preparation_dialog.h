#pragma once

#include "common/context.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Sale preparation: one receipt line for the selected goods. "Ок" adds the line, emits lineAdded() for
// the receipt to show it, and closes.
class TForm5 : public QDialog
{
    Q_OBJECT
public:
    TForm5(Context& context, QWidget* parent);

    // Items of the price-type list; the first three follow the main window's price types.
    enum PriceItem : int { Retail = 0, Wholesale = 1, Purchase = 2, Other = 3 };

    // Opens the dialog modally for the goods of the main list's selected row: selectedCode reads that
    // row's code (and fails when it holds none), priceType is the main window's price type.
    void openForSelectedGoods(std::function<qint32()> selectedCode, int priceType);
    void change();
    void Reload();

signals:
    // "Ок" put a line on the receipt. The dialog stays on screen until the slots return, so a receipt
    // shown modally from here has the dialog behind it.
    void lineAdded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label7; // name
    QLabel* Label8; // showcase
    QLabel* Label9; // stock on hand
    QGroupBox* GroupBox1;
    QLineEdit* Edit1; // quantity
    QComboBox* ComboBox1;
    QLineEdit* Edit2;     // free price
    QLabel* Label10;      // line sum
    QPushButton* BitBtn1; // "Ок"
    QPushButton* BitBtn2; // "Омтена"

    void Edit1Change();
    void ComboBox1Change();
    void Edit2Change();
    void BitBtn1Click();
    void FormShow();
    Context& m_ctx;
    std::function<qint32()> m_selectedCode;
};
