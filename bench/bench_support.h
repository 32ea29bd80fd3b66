#pragma once

#include "ui/interaction.h"
#include "store/goods_item.h"

#include <QTemporaryDir>
#include <vector>

// Boxes answer nothing and show nothing: benchmarks measure the work, not the windows' questions.
class SilentInteraction : public Interaction
{
public:
    void message(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    bool warnYesNo(const QString&) override { return false; }
    void error(const QString&) override {}
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    void printPreview(const std::function<void(QPrinter&)>&) override {}
    void openUrl(const QUrl&) override {}
    void showModal(QDialog&) override {}
};

// A goods item with a realistic name that does not sort in code order.
GoodsItem benchGoods(int code, const QString& category);

// Writes a Base.db of this many goods into the folder, all in one category.
void writeBenchGoods(const QString& folder, int count, const QString& category);

// Peak resident memory of the process so far, in bytes.
double peakMemoryBytes();
