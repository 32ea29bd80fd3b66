#pragma once

#include "common/context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Штрихкоды": the barcodes of one goods item, listed, added (typed or scanned) and removed.
class BarcodesWindow : public QDialog
{
    Q_OBJECT
public:
    BarcodesWindow(Context& context, QWidget* parent);

    // Shows the window modally for the goods item of this code.
    void openFor(qint32 code);
    void fill();
    // Attaches the barcode typed in the field; a misread or taken barcode is said and stays to correct.
    void BitBtn1Click();
    // Detaches the chosen barcode once the user confirms.
    void BitBtn2Click();

private:
    QLabel* Label1; // the goods item
    QListWidget* ListBox1;
    QLabel* Label3; // what a label shows without a barcode of the item's own
    QLabel* Label2;
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Добавить"
    QPushButton* BitBtn2; // "Удалить"
    QPushButton* BitBtn3; // "Закрыть"

    Context& m_ctx;
    qint32 m_code = 0;
};
