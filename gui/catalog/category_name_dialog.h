#pragma once

#include "common/context.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The look of the two add dialogs: "Название", a name field and "Добавить", no cancel button.
// "Добавить" changes the category tree of the state, emits added() and closes; the main window then
// writes the tree file and shows the tree anew.
class CategoryNameDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the dialog modally with an empty name; "Добавить" places the new node by the main tree's
    // selected node (its place in the forest, -1 for none).
    void openFor(qsizetype selectedNode);

    // The typed name, with each character the data files cannot hold turned into "?".
    QString name() const;

signals:
    void added();

protected:
    CategoryNameDialog(Context& context, QWidget* parent, const char* objectName, const QString& caption);
    qsizetype selectedNode() const { return m_selected; }
    virtual void BitBtn1Click() = 0;

    Context& m_ctx;

private:
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Добавить"

    qsizetype m_selected = -1;
};
