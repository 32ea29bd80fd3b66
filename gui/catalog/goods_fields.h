#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QComboBox;
class QDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
struct GoodsItem;

// The fields of one goods item as the new-goods and the editing dialog show them: the same controls,
// labels, places, field limits and tab order, and the Enter chain each dialog gives them.
// Each field takes at most as many characters as Base.db keeps of it, so what is typed is what is stored.
class GoodsFields : public QObject
{
    Q_OBJECT
public:
    // Builds the controls into the dialog, starting `top` pixels from its top, and sizes the dialog.
    GoodsFields(QDialog& dialog, int top, const QString& okText);

    QLineEdit* Edit1;     // name
    QLineEdit* Edit2;     // showcase
    QLineEdit* Edit6;     // quantity
    QComboBox* ComboBox1; // supplier, typed
    QLineEdit* Edit7;     // minimum stock
    QGroupBox* GroupBox1; // "Цена"
    QLineEdit* Edit3;     // purchase price
    QLineEdit* Edit4;     // wholesale price
    QLineEdit* Edit5;     // retail price
    QPushButton* BitBtn1; // "Ок"
    QPushButton* BitBtn2; // "Отмена"

    // Enter in each field of the chain moves the focus to the next one; Enter in the last presses "Ок".
    void setEnterChain(std::vector<QWidget*> chain);
    // Enter in this field does nothing.
    void ignoreEnter(QWidget* field);

    void fill(const GoodsItem& item);
    // Copies the typed texts into the item, as the data files keep them; category and code are not touched.
    void store(GoodsItem& item) const;

    QString supplier() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchEnter(QWidget* field);
    // What Enter in a field does: the next field, or nullptr for "Ок".
    struct Step
    {
        QObject* field;
        QWidget* next;
        bool ignored;
    };
    std::vector<Step> m_steps;
};
