#pragma once

#include "app/context.h"

#include <QDialog>

// Add subcategory: a name field and "Добавить".
class TForm3 : public QDialog
{
    Q_OBJECT
public:
    TForm3(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
