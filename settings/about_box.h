/*
 * Declares a dialog that refers to the context, which must outlive it.
 */
#pragma once

#include "app/context.h"

#include <QDialog>

// About box.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    TAboutBox(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
