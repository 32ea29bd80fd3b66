#pragma once

#include "app/context.h"

#include <QDialog>

// The three prices of one goods item.
class TForm10 : public QDialog
{
    Q_OBJECT
public:
    TForm10(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
