#pragma once

#include "app/context.h"

#include <QDialog>

// The open receipt and its commit.
class TForm6 : public QDialog
{
    Q_OBJECT
public:
    TForm6(Context& context, QWidget* parent);

private:
    Context& m_ctx;
};
