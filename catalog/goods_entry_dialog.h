/*
 * Declares a dialog that keeps a reference to its Context, which must outlive it.
 */
#pragma once

#include "app/context.h"

#include <QDialog>

// New goods entry.
class TForm4 : public QDialog
{
    Q_OBJECT
public:
    TForm4(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
