#pragma once

#include "catalog/category_name_dialog.h"

// Add category: the new node goes last on the level of the selected node.
class TForm2 : public CategoryNameDialog
{
    Q_OBJECT
public:
    TForm2(Context& context, QWidget* parent);

    void BitBtn1Click() override;
};
