#pragma once

#include "common/context.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// Rename of a category: its node and every goods item of its name. "Ок" renames in the state and
// Base.db, has the tree file written, emits renamed() and closes; the main window then refreshes what
// it shows. A rename the tree file does not take is taken back, and the dialog stays open.
class TForm9 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ProgressGoods = 20000; // a rename over more goods shows its progress

    TForm9(Context& context, QWidget* parent);

    // Shows the dialog modally on a node's name; "Ок" renames that node (its place in the forest) for as
    // long as the dialog is shown.
    void openFor(qsizetype node, const QString& name);
    // Writes the tree file, reporting its own failure: true when written.
    void setTreeWriter(std::function<bool()> write) { m_writeTree = std::move(write); }

    // "Ок": the goods of the current category, then the node, get the new name.
    void BitBtn1Click();

signals:
    void renamed();

private:
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // "Ок", enabled by the first change of the name
    QPushButton* BitBtn2; // "Отмена"

    Context& m_ctx;
    qsizetype m_node = -1;
    std::function<bool()> m_writeTree;
};
