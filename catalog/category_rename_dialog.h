#pragma once

#include "ui/context.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

// Rename of a category: its node and every goods item of its name.
class TForm9 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int NameChars = 20; // as much of a category as Base.db keeps
    static constexpr int ProgressGoods = 20000; // a rename over more goods shows its progress

    TForm9(Context& context, QWidget* parent);

    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Ок", enabled by the first change of the name
    QPushButton* BitBtn2; // "Отмена"

    // The node that "Ок" renames, for as long as the dialog is shown.
    void setNode(QTreeWidgetItem* node) { m_node = node; }

    // "Ок": the goods of the current category, then the node, get the new name.
    void BitBtn1Click();

private:
    Context& m_ctx;
    QTreeWidgetItem* m_node = nullptr;
};
