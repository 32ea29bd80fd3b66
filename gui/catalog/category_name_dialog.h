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
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Добавить"

    // The typed name, with each character the data files cannot hold turned into "?".
    QString name() const;

    // The main tree's selected node (its place in the forest, -1 for none), for the next "Добавить".
    void setSelectedNode(qsizetype node) { m_selected = node; }

signals:
    void added();

protected:
    CategoryNameDialog(Context& context, QWidget* parent, const char* objectName, const QString& caption);
    qsizetype selectedNode() const { return m_selected; }
    virtual void BitBtn1Click() = 0;

    Context& m_ctx;

private:
    qsizetype m_selected = -1;
};
