#pragma once

#include "common/context.h"

#include <QDialog>

class GoodsFields;
class QLabel;
struct GoodsItem;

// Editing of one goods item: every field but its category and code. "Oк" stores the texts, emits
// edited() for the main window to refresh its list and price, and closes.
class TForm7 : public QDialog
{
    Q_OBJECT
public:
    TForm7(Context& context, QWidget* parent);

    // The code label and the fields from the item, as every opening shows them.
    void fill(const GoodsItem& item);

    // "Oк": copies the texts into the item EditCode and writes it to Base.db at once.
    void BitBtn1Click();

signals:
    void edited();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label10; // "Код:" and the code

    Context& m_ctx;
    GoodsFields* m_fields;
};
