#pragma once

#include "common/context.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm6;

// Sale preparation: one receipt line for the selected goods.
class TForm5 : public QDialog
{
    Q_OBJECT
public:
    TForm5(Context& context, QWidget* parent);

    // Items of the price-type list; the first three follow the main window's price types.
    enum PriceItem : int { Retail = 0, Wholesale = 1, Purchase = 2, Other = 3 };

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

    // The receipt that "Ок" adds its line to and shows; handed in once both windows exist.
    void setReceipt(TForm6& receipt) { m_receipt = &receipt; }
    // Opens the dialog modally for the goods of the main list's selected row: selectedCode reads that
    // row's code (and fails when it holds none), priceType is the main window's price type.
    void openForSelectedGoods(std::function<qint32()> selectedCode, int priceType);
    void change();
    void Reload();

    // While the receipt shown by "Ок" is open this dialog waits behind it and closes after it.
    bool waitsForReceipt() const { return m_waitsForReceipt; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Edit1Change();
    void ComboBox1Change();
    void Edit2Change();
    void BitBtn1Click();
    void FormShow();
    Context& m_ctx;
    TForm6* m_receipt = nullptr;
    std::function<qint32()> m_selectedCode;
    bool m_waitsForReceipt = false;
};
