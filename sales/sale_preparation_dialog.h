#pragma once

#include "ui/context.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

    // Opens the dialog for the goods of the main list's selected row, modally.
    void openForSelectedGoods();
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
    // The code in the first column of the main list's row SelectedRow; the error box when none.
    qint32 selectedListCode() const;

    Context& m_ctx;
    bool m_waitsForReceipt = false;
};
