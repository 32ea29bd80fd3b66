#pragma once

#include "catalog/category_name_dialog.h"

// Add subcategory: the new node goes last below the selected node.
class TForm3 : public CategoryNameDialog
{
    Q_OBJECT
public:
    TForm3(Context& context, QWidget* parent);

    void BitBtn1Click() override;
};
