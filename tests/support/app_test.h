#pragma once

#include "app/main_window.h"
#include "app/program.h"
#include "app/windows.h"
#include "common/context.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/goods_item.h"
#include "store/sales_journal.h"
#include "support/child.h"
#include "support/data_folder_test.h"
#include "support/fake_clock.h"
#include "support/fake_interaction.h"
#include "support/qt_print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include <QAbstractItemView>

// The whole program over a test's data folder, its windows created as at start-up, headless.
class AppTest : public DataFolderTest
{
protected:
    FakeInteraction ui;
    FakeClock clock;
    // The program as main() starts it; the parts below point into it while it runs.
    std::unique_ptr<Program> program;
    AppState* state = nullptr;
    Context* context = nullptr;
    Windows* windows = nullptr;

    // Starts the program over the folder as the files stand now, ending one started before; false when
    // it refused to start.
    bool start();
    // Ends the program, which lets its lock of the folder go.
    void stop();
    // Ends the program and starts it again over the same folder.
    void restart();
    void TearDown() override;

    TForm1& main() const { return windows->form1(); }
    // Chooses the first node of the main tree with this text, as a click on it would.
    void chooseCategory(const QString& text);
    // Clicks a data row of the goods grid (1 is the first data row).
    void clickRow(int gridRow);
    // The texts of a column of the goods grid, data rows only.
    QStringList goodsColumn(int column) const;
};

// Clicks a button found by its object name; fails the test when there is none.
void click(const QObject& window, const char* buttonName);
// Types text into a widget key by key, as the user would.
void type(QWidget& widget, const QString& text);
void pressEnter(QWidget& widget);
// Empties every field of a goods entry or editing dialog, then types the item's texts into them.
void typeGoods(const QObject& dialog, const GoodsItem& item);

// The model of a window's grid, of the kind the window gives it; fails the test when it is another.
template <typename Model> Model& gridModel(const QObject& window, const char* gridName)
{
    auto* model = dynamic_cast<Model*>(child<QAbstractItemView>(window, gridName).model());
    if (!model) {
        ADD_FAILURE() << gridName << " has no " << Model::staticMetaObject.className();
        throw NoSuchChild(gridName);
    }
    return *model;
}
