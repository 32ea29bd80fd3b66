#pragma once

#include "catalog/category_name_dialog.h"

// Add category: the new node goes last on the level of the selected node.
class TForm2 : public CategoryNameDialog
{
    Q_OBJECT
public:
    TForm2(Context& context, QWidget* parent);

    void BitBtn1Click() override;
    // The node the last "Добавить" put into the tree.
    qsizetype addedNode() const { return m_added; }

private:
    qsizetype m_added = -1;
};
