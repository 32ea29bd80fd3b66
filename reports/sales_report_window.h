/*
 * Declares a dialog that keeps a reference to its context.
 */
#pragma once

#include "app/context.h"

#include <QDialog>

// Sales report.
class TForm8 : public QDialog
{
    Q_OBJECT
public:
    TForm8(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
