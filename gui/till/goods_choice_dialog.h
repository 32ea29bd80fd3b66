#pragma once

#include "common/context.h"

#include <QDialog>
#include <vector>

class GoodsSearch;
class QLineEdit;
class StringGridModel;
class StringGridView;

// The choice of one goods item by the till's search: a code or part of its name, the arrows and Enter.
class GoodsChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    GoodsChoiceDialog(Context& context, GoodsSearch& search, const QString& title, QWidget* parent);

    // The code chosen; 0 while none is.
    qint32 chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void choose();
    void move(int by);

    Context& m_ctx;
    GoodsSearch& m_search;
    QLineEdit* Edit1;
    StringGridView* StringGrid1;
    StringGridModel* model;
    std::vector<qint32> m_codes;
    qint32 m_chosen = 0;
};
