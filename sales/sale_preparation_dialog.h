#pragma once

#include "app/context.h"

#include <QDialog>

// Sale preparation: one receipt line for the selected goods.
class TForm5 : public QDialog
{
    Q_OBJECT
public:
    TForm5(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
