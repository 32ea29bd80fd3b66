#pragma once

#include "common/context.h"

#include <QDialog>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Ценники": the sheet's columns, rows and margins, and the goods to label (those chosen in the list,
// or the whole category); "Просмотр…" shows the sheet in the print preview.
class LabelSheetDialog : public QDialog
{
    Q_OBJECT
public:
    LabelSheetDialog(Context& context, QWidget* parent);

    // Shows the dialog modally for these goods: the chosen ones, and those of the whole category.
    void openFor(std::vector<qint32> chosen, std::vector<qint32> category, const QString& categoryName,
                 const QString& dateText);
    // Keeps the sheet's settings and shows the labels in the print preview.
    void BitBtn1Click();

private:
    QRadioButton* RadioButton1; // the chosen goods
    QRadioButton* RadioButton2; // the whole category
    QSpinBox* SpinEdit1;        // columns
    QSpinBox* SpinEdit2;        // rows
    QDoubleSpinBox* SpinEdit3;  // left
    QDoubleSpinBox* SpinEdit4;  // top
    QDoubleSpinBox* SpinEdit5;  // right
    QDoubleSpinBox* SpinEdit6;  // bottom
    QPushButton* BitBtn1;       // "Просмотр…"
    QPushButton* BitBtn2;       // "Закрыть"

    Context& m_ctx;
    std::vector<qint32> m_chosen;
    std::vector<qint32> m_category;
    QString m_date;
};
