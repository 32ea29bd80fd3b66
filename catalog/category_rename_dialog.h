#pragma once

#include "app/context.h"

#include <QDialog>

// Rename of a category.
class TForm9 : public QDialog
{
    Q_OBJECT
public:
    TForm9(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
