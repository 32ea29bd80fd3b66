#pragma once

#include "common/string_grid.h"
#include "sales/receipt_window.h"
#include "sales/sale_preparation_dialog.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The program over a shop of three dairy goods, listed by name: Айран (code 3), Кефир (2), Сыр (1).
class SalesAppTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}, {0, QStringLiteral("Пусто")}});
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "10", "12,5", "11", "9"),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "4", "12,5", "11,5", "7"),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Айран"), "2", "7", "", "5")});
        start();
        main().show();
    }

    TForm5& preparation() const { return windows->form5(); }
    TForm6& receiptWindow() const { return windows->form6(); }

    static constexpr int AyranRow = 1, KefirRow = 2, CheeseRow = 3;

    // The texts of the receipt grid's data rows.
    std::vector<QStringList> receiptRows() const
    {
        return gridModel<StringGridModel>(receiptWindow(), "StringGrid1").rows();
    }

    // Base.db's record of a code as it is now on disk.
    QByteArray goodsRecord(int code) const
    {
        return readFile(goodsfile::FileName).mid((code - 1) * goodsfile::RecordSize, goodsfile::RecordSize);
    }
};

inline ReceiptLine cheeseLine(const QString& qty = QStringLiteral("2"),
                              const QString& sum = QStringLiteral("25"))
{
    return {QStringLiteral("1"), QStringLiteral("Сыр"), qty, QStringLiteral("12,5"), sum};
}

inline ReceiptLine kefirLine()
{
    return {QStringLiteral("2"), QStringLiteral("Кефир"), QStringLiteral("1"), QStringLiteral("12,5"),
            QStringLiteral("12,5")};
}

// The widget that Tab moves to from this one.
inline QWidget* nextTabStop(QWidget& from)
{
    QWidget* w = from.nextInFocusChain();
    while (w != &from && !((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window())))
        w = w->nextInFocusChain();
    return w;
}
