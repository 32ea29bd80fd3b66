#pragma once

#include "common/context.h"
#include "till/goods_search.h"
#include "till/scan_burst.h"

#include <QObject>
#include <QRect>
#include <functional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class StringGridModel;
class StringGridView;

// A document's goods field that finds goods as the till's input line does: a barcode, a code or part
// of a name and Enter name one goods item, several are listed under the field to be chosen with the
// arrows and Enter, and "3*" before the text is a quantity. A scanner is told from a person by the
// speed of its keys; its code ends with Enter or Tab.
class GoodsInputLine : public QObject
{
    Q_OBJECT
public:
    // At most this many goods are listed.
    static constexpr size_t ListLimit = 20;

    // The list lies at `listGeometry` in the field's parent, over what is there.
    GoodsInputLine(Context& context, QLineEdit& field, const QRect& listGeometry);

    // Called with the goods named and the quantity typed before them, 0 when none was.
    void onGoods(std::function<void(qint32 code, qint32 qty)> named) { m_named = std::move(named); }
    // Milliseconds of a steady clock; tests put in their own.
    void setTicks(std::function<qint64()> ticks) { m_ticks = std::move(ticks); }

    // Takes in the goods as they are now; walking a large table takes longer than a keystroke may, so
    // the owner calls it when the goods may have changed.
    void updateGoods();
    // Enter on what the field holds: the list's current row when the list is shown.
    void enter();
    void hideList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(QKeyEvent& key);
    void enter(const QString& typed, bool scanned);
    void showList(const std::vector<qint32>& codes);
    void moveInList(int by);

    Context& m_ctx;
    QLineEdit& m_field;
    StringGridView* MatchesGrid;
    StringGridModel* matchModel;
    std::function<void(qint32, qint32)> m_named;
    std::function<qint64()> m_ticks;
    GoodsSearch m_search;
    ScanBurst m_burst;
    std::vector<qint32> m_matches; // the codes the list shows
    int m_listHeight;              // the list's height at most
};
