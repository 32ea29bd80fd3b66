/*
 * Declares a dialog that refers to the context, which must outlive it.
 */
#pragma once

#include "app/context.h"

#include <QDialog>

// Stock report.
class TForm12 : public QDialog
{
    Q_OBJECT
public:
    TForm12(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
