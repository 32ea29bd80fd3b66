#pragma once

#include "common/context.h"

#include <QDialog>

class QTableWidget;
struct GoodsItem;

// The three prices of one goods item, as stored, under a shaded title column.
class TForm10 : public QDialog
{
    Q_OBJECT
public:
    TForm10(Context& context, QWidget* parent);

    void fill(const GoodsItem& item);

private:
    QTableWidget* StringGrid1;

    Context& m_ctx;
    QString m_name; // of the item shown, for the printed title
};
