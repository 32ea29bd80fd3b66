#pragma once

#include "app/context.h"

#include <QDialog>

// Editing of one goods item.
class TForm7 : public QDialog
{
    Q_OBJECT
public:
    TForm7(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
