#pragma once

#include "ui/context.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

// The look of the two add dialogs: "Название", a name field and "Добавить", no cancel button.
class CategoryNameDialog : public QDialog
{
    Q_OBJECT
public:
    // Base.db keeps 20 characters of a goods item's category: a longer name would lose its goods.
    static constexpr int NameChars = 20;

    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Добавить"

    // The name as typed, as the data keep its characters.
    QString name() const;

protected:
    CategoryNameDialog(Context& context, QWidget* parent, const char* objectName, const QString& caption);
    // The main tree's selected node, or nullptr.
    QTreeWidgetItem* selectedNode() const;
    virtual void BitBtn1Click() = 0;

    Context& m_ctx;
};
