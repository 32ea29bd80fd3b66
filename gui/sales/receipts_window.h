#pragma once

#include "common/context.h"

#include <QDialog>

// Receipts window: one empty grid, never shown.
class TForm13 : public QDialog
{
    Q_OBJECT
public:
    TForm13(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
