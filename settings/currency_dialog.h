/*
 * Declares a dialog that refers to the context, which must outlive it.
 */
#pragma once

#include "app/context.h"

#include <QDialog>

// Currency setting.
class TForm14 : public QDialog
{
    Q_OBJECT
public:
    TForm14(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
