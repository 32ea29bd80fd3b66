#pragma once

#include "store/category_file.h"
#include "store/goods_item.h"
#include "support/qt_print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

// A goods item with the texts a test cares about; the code is set when the file is written.
GoodsItem goods(const QString& category, const QString& name, const QString& qty = QStringLiteral("1"),
                const QString& retail = QStringLiteral("10"), const QString& wholesale = QStringLiteral("8"),
                const QString& purchase = QStringLiteral("5"));

// A data folder of its own for every test.
class DataFolderTest : public testing::Test
{
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    // Base.db holding these goods as codes 1, 2, ... in order.
    void writeGoods(std::vector<GoodsItem> items) const;
    void writeTree(const categoryfile::Forest& nodes) const;
    // A FIFO in place of a file: opening it for reading would wait for a writer for ever.
    void makeFifo(const QString& name) const;
};
