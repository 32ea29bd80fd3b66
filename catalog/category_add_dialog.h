#pragma once

#include "app/context.h"

#include <QDialog>

// Add category: a name field and "Добавить".
class TForm2 : public QDialog
{
    Q_OBJECT
public:
    TForm2(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
