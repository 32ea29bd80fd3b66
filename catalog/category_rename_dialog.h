#pragma once

#include "ui/context.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// Rename of a category: its node and every goods item of its name. "Ок" renames in the state, emits
// renamed() and closes; the main window then writes the tree file and refreshes the goods list.
class TForm9 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ProgressGoods = 20000; // a rename over more goods shows its progress

    TForm9(Context& context, QWidget* parent);

    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Ок", enabled by the first change of the name
    QPushButton* BitBtn2; // "Отмена"

    // The node that "Ок" renames (its place in the forest, -1 for none), for as long as the dialog is shown.
    void setNode(qsizetype node) { m_node = node; }

    // "Ок": the goods of the current category, then the node, get the new name.
    void BitBtn1Click();

signals:
    void renamed();

private:
    Context& m_ctx;
    qsizetype m_node = -1;
};
