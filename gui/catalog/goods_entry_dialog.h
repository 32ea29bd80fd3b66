#pragma once

#include "common/context.h"

#include <QDialog>

class GoodsFields;

// New goods entry. Its texts stay from one opening to the next; only the user changes them.
// "Ок" adds the item, emits added() for the main window to refresh its list, and closes.
class TForm4 : public QDialog
{
    Q_OBJECT
public:
    TForm4(Context& context, QWidget* parent);

    // "Ок": adds the item under the next code in the current category.
    void BitBtn1Click();

signals:
    void added();

private:
    Context& m_ctx;
    GoodsFields* m_fields;
};
